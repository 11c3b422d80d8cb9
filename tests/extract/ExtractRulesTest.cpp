// The rules without files: the two line rewrites, the record layouts of the
// four networks, the names and dates, and the number readings.
#include "ExtractRules.h"

#include <gtest/gtest.h>

using namespace extract;

namespace {

// Rewrites a line as the comma conversion does. The position of the line's fourth comma is looked
// up first and handed to the rewrite; that position is 0 when the line has fewer than four commas.
QByteArray csv(const QByteArray &line)
{
    return rewriteCsvLine(line, fourthSeparator(line, ','));
}

// Does the same for the tab conversion, which also takes the line's number in the file; the cases
// below pass the number the line itself starts with.
QByteArray txt(const QByteArray &line, qint64 number)
{
    return rewriteTxtLine(line, fourthSeparator(line, '\t'), number);
}

// Turns bytes into std::string so that a failed EXPECT_EQ prints both sides as text.
std::string s(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// Only spaces are trimmed. Tabs and CR LF at the ends stay, as do runs of blanks inside, so " \r\n
// " shrinks to the bare "\r\n".
TEST(ExtractRules, TrimmingRemovesBlanksOnly)
{
    EXPECT_EQ(s(trimBlanks(QByteArray("  a b  "))), "a b");
    EXPECT_EQ(s(trimBlanks(QByteArray("\t a \t"))), "\t a \t");
    EXPECT_EQ(s(trimBlanks(QByteArray(" \r\n "))), "\r\n");
    EXPECT_EQ(trimBlanks(QStringLiteral("  Corner  Shop ")), QStringLiteral("Corner  Shop"));
}

// The result is the 1-based position of the fourth separator, which is the index just past it: in
// "a,b,c,d,e,f" the fourth comma sits at index 7 and 8 comes back. Fewer than four separators, or
// only separators of the other kind, give 0.
TEST(ExtractRules, FourthSeparatorIsFoundFromTheLeft)
{
    EXPECT_EQ(fourthSeparator("a,b,c,d,e,f", ','), 8);
    EXPECT_EQ(fourthSeparator(",,,,", ','), 4);
    EXPECT_EQ(fourthSeparator("a,b,c", ','), 0);
    EXPECT_EQ(fourthSeparator("", ','), 0);
    EXPECT_EQ(fourthSeparator("a\tb\tc\td\te", '\t'), 8);
    EXPECT_EQ(fourthSeparator("a,b,c,d,e", '\t'), 0);
}

TEST(ExtractRules, CommaRewriteOfTheWorkedExample)
{
    // The record: the fourth comma doubled, the trailing comma dropped, the
    // leading BT a line break.
    EXPECT_EQ(s(csv("BT0001,MTN,100.00,SER,PIN,")), "\r\n0001,MTN,100.00,SER,,PIN");
    // The header becomes the first header text and goes entirely.
    EXPECT_EQ(s(csv("Batch No.,Network,Denomination,Serial No.,PIN,")), "");
}

TEST(ExtractRules, CommaRewriteCases)
{
    // Each case pairs an input line with the piece the rewrite must return for it.
    struct Case {
        const char *line;
        const char *piece;
    } cases[] = {
        // Fourth comma last: the line stays as it is.
        {"a,b,c,d,", "a,b,c,d,"},
        // Without a trailing comma the PIN loses its last character.
        {"x,MTN,100,SER,PIN", "x,MTN,100,SER,,PI"},
        // BT anywhere breaks the line; bt does not.
        {"q,MTN,100,S1BT2,PIN,", "q,MTN,100,S1\r\n2,,PIN"},
        {"q,MTN,100,S1bt2,PIN,", "q,MTN,100,S1bt2,,PIN"},
        // The second header text goes too.
        {"a,b,c,d,Batch No.,Network,Denomination,Serial No.,PIN,", "a,b,c,d,,"},
    };
    // The last check traces an LF-only file. Only the header's fourth comma is doubled, so each
    // record keeps one comma before its PIN, and only the final character of the whole read, the
    // LF, is dropped.
    for (const Case &c : cases)
        EXPECT_EQ(s(csv(c.line)), c.piece) << c.line;
    // Lines of an LF-only file stay inside the one line read.
    EXPECT_EQ(s(csv("Batch No.,Network,Denomination,Serial No.,PIN,\nBT01,MTN,100,S,P,\nBT02,MTN,100,T,Q,\n")),
              ",\n\r\n01,MTN,100,S,P,\n\r\n02,MTN,100,T,Q,");
}

// The tabs become commas. The ten characters "BT00000000" after "2" and its tab become PELNO and a
// line break, leaving "01" of the batch number. The fourth separator, doubled, folds back to one
// comma.
TEST(ExtractRules, TabRewriteOfTheWorkedExample)
{
    EXPECT_EQ(s(txt("2\tBT0000000001\tMTN\t100\tSER\tPIN", 2)), "2,PELNO\r\n01,MTN,100,SER,PIN");
}

TEST(ExtractRules, TabRewriteTakesTheTenCharactersAfterTheLineNumber)
{
    // For 100 the ten characters taken are "BT00000001", so only "00" of the batch survives. For 9
    // and 10 they are "BT00000000", leaving "09" and "10".
    struct Case {
        qint64 number;
        const char *line;
        const char *piece;
    } cases[] = {
        {9, "9\tBT0000000009\tMTN\t100\tSER\tPIN", "9,PELNO\r\n09,MTN,100,SER,PIN"},
        {10, "10\tBT0000000010\tMTN\t100\tSER\tPIN", "10,PELNO\r\n10,MTN,100,SER,PIN"},
        {100, "100\tBT0000000100\tMTN\t100\tSER\tPIN", "100,PELNO\r\n00,MTN,100,SER,PIN"},
        // Every occurrence of the ten characters is replaced.
        {3, "3\tABCDEFGHIJ\tMTN\t100\tABCDEFGHIJ\tPIN", "3,PELNO\r\n,MTN,100,PELNO\r\n,PIN"},
        // An empty field goes with the doubled commas; three become two.
        {4, "4\tBT0000000004\t\tMTN\t100\tSER\tPIN", "4,PELNO\r\n04,MTN,100,SER,PIN"},
        {5, "5\tBT0000000005\tMTN\t\t\t100\tPIN", "5,PELNO\r\n05,MTN,,100,PIN"},
        // A piece that ends before the ten characters: nothing is replaced.
        {100, "\t\t\t\t", ",,,"},
    };
    // In the last case, doubling the fourth separator turns the four tabs into five commas, and
    // folding each pair to one leaves three.
    for (const Case &c : cases)
        EXPECT_EQ(s(txt(c.line, c.number)), c.piece) << c.line;
}

// Spaces around a single CR LF are ignored, as trimBlanks ignores them. An empty line, two breaks,
// or a tab beside the break all count as content.
TEST(ExtractRules, OnlyABareLineBreakStaysOutOfTheWorkFile)
{
    EXPECT_TRUE(isBareLineBreak("\r\n"));
    EXPECT_TRUE(isBareLineBreak("  \r\n "));
    EXPECT_FALSE(isBareLineBreak(""));
    EXPECT_FALSE(isBareLineBreak("\r\n\r\n"));
    EXPECT_FALSE(isBareLineBreak("\t\r\n"));
}

// Month, day, hour, minute and second lose their leading zeros, while the year keeps two digits,
// so 2009 gives "09". The business name is used exactly as typed, outer blanks and case included,
// and the separator picks .csv or .txt.
TEST(ExtractRules, ArchiveNameHasNoLeadingZeros)
{
    const QDateTime when(QDate(2025, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(archiveName(QStringLiteral("Acme"), when, Separator::Comma), QStringLiteral("Acme_3.7.25_14.5.9.csv"));
    EXPECT_EQ(archiveName(QStringLiteral(" corner  SHOP "), QDateTime(QDate(2009, 11, 23), QTime(0, 0, 0)),
                          Separator::Tab),
              QStringLiteral(" corner  SHOP _11.23.09_0.0.0.txt"));
}

// Path separators, the characters Windows forbids in file names, and control characters such as
// tab, LF, DEL 0x7f and 0x85 are refused. Ordinary punctuation, an accented letter and the empty
// name pass.
TEST(ExtractRules, UnsafeNameCharacters)
{
    for (const char *bad : {"a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb", "a\nb"})
        EXPECT_TRUE(holdsUnsafeNameCharacter(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(holdsUnsafeNameCharacter(QString(QChar(0x7f))));
    EXPECT_TRUE(holdsUnsafeNameCharacter(QString(QChar(0x85))));
    for (const char *good : {"Corner Shop", "O'Brien & Sons", "9MOBILE", "a.b-c_d", ""})
        EXPECT_FALSE(holdsUnsafeNameCharacter(QString::fromLatin1(good))) << good;
    EXPECT_FALSE(holdsUnsafeNameCharacter(QStringLiteral("Café")));
}

// Field 1 is skipped, and fields 2 to 5 become network, amount, serial and PIN. Fields past the
// fifth are ignored and empty fields are kept; fewer than five fields give no result.
TEST(ExtractRules, FieldsAreSplitAtEveryComma)
{
    const auto fields = splitRecordFields("0001,MTN,100.00,SER,PIN,tail,more");
    ASSERT_TRUE(fields);
    EXPECT_EQ(s(fields->network), "MTN");
    EXPECT_EQ(s(fields->amount), "100.00");
    EXPECT_EQ(s(fields->serial), "SER");
    EXPECT_EQ(s(fields->pin), "PIN");
    const auto five = splitRecordFields("a,b,c,d,e");
    ASSERT_TRUE(five);
    EXPECT_EQ(s(five->pin), "e");
    const auto empties = splitRecordFields(",,,,");
    ASSERT_TRUE(empties);
    EXPECT_TRUE(empties->pin.isEmpty());
    // The comma rewrite of a one-record line: the PIN moves to field 5.
    const auto doubled = splitRecordFields("0001,MTN,100.00,SER,,PIN");
    ASSERT_TRUE(doubled);
    EXPECT_TRUE(doubled->pin.isEmpty());
    EXPECT_FALSE(splitRecordFields("a,b,c,d"));
    EXPECT_FALSE(splitRecordFields(""));
}

// A case with nullptr expects no result. Leading zeros and outer blanks go, and zero stays "0". A
// sign, an inner blank, a letter, an empty field or kobo other than zero give no result, and
// "100.000" comes back as "1000".
TEST(ExtractRules, WholeAmounts)
{
    struct Case {
        const char *field;
        const char *amount; // nullptr: not a whole number
    } cases[] = {
        {"100.00", "100"}, {"100", "100"},   {"1500.00", "1500"}, {" 750.00 ", "750"}, {"0100", "100"},
        {"0", "0"},        {"0.00", "0"},    {"100.000", "1000"}, {"12345678", "12345678"},
        {"100.50", nullptr}, {"abc", nullptr}, {"", nullptr},      {".00", nullptr},   {"1 00", nullptr},
        {"-100", nullptr},
    };
    for (const Case &c : cases) {
        const auto amount = wholeAmount(c.field);
        if (c.amount) {
            ASSERT_TRUE(amount) << c.field;
            EXPECT_EQ(s(*amount), c.amount) << c.field;
        } else {
            EXPECT_FALSE(amount) << c.field;
        }
    }
}

// Here the amount is 1500 and the PIN "98765432101234567890". MTN joins the serial, the PIN's
// first 17 digits, the amount zero-padded to nine and "DP". Airtel gives the first 16 PIN digits,
// the serial, the amount padded to seven, "00000" and the end date. 9mobile does the same with 15
// digits and a padding of ten. GLO takes PIN digits 11 to 15 ("12345") as pin, the first ten as
// scnum, and the amount unpadded.
TEST(ExtractRules, OneRecordOfEachNetworkFormat)
{
    const RecordFields fields{"MTN", "1500.00", "7000000000000042", "98765432101234567890"};
    // The end date is three years on, in dd/MM/yyyy. 2031 has no 29 February, so 29 February 2028
    // becomes the 28th.
    const QString end = endDate(QDate(2028, 2, 29));
    EXPECT_EQ(end, QStringLiteral("28/02/2031"));
    const QByteArray amount = *wholeAmount(fields.amount);
    EXPECT_EQ(s(formatRecord(Format::Mtn, fields, amount, end)), "700000000000004298765432101234567000001500DP");
    EXPECT_EQ(s(formatRecord(Format::Airtel, fields, amount, end)),
              "9876543210123456,7000000000000042,0001500,00000,28/02/2031");
    EXPECT_EQ(s(formatRecord(Format::NineMobile, fields, amount, end)),
              "987654321012345,7000000000000042,0000001500,00000,28/02/2031");
    EXPECT_EQ(s(formatRecord(Format::Glo, fields, amount, end)),
              "PELNOS2.scratch1.create,end_date=\"28/02/2031\",pin=\"12345\",scnum=\"9876543210\","
              "senum=\"7000000000000042\",SCRPREF=\"1500\",SUSP_F=\"0\";");

    // "100" without decimals gives what "100.00" gives.
    const RecordFields hundred{"MTN", "100", "SN1", "12345678901234567"};
    const QString dec = endDate(QDate(2026, 12, 10));
    EXPECT_EQ(dec, QStringLiteral("10/12/2029"));
    const QByteArray plain = *wholeAmount(hundred.amount);
    EXPECT_EQ(plain, *wholeAmount("100.00"));
    EXPECT_EQ(s(formatRecord(Format::Mtn, hundred, plain, dec)), "SN112345678901234567000000100DP");
    EXPECT_EQ(s(formatRecord(Format::Airtel, hundred, plain, dec)), "1234567890123456,SN1,0000100,00000,10/12/2029");
    EXPECT_EQ(s(formatRecord(Format::NineMobile, hundred, plain, dec)),
              "123456789012345,SN1,0000000100,00000,10/12/2029");
    EXPECT_EQ(s(formatRecord(Format::Glo, hundred, plain, dec)),
              "PELNOS2.scratch1.create,end_date=\"10/12/2029\",pin=\"12345\",scnum=\"1234567890\",senum=\"SN1\","
              "SCRPREF=\"100\",SUSP_F=\"0\";");
}

// An amount wider than Airtel's seven-digit field keeps all eight digits instead of being cut.
TEST(ExtractRules, WideAmountsKeepAllTheirDigits)
{
    const RecordFields fields{"AIRTEL", "12345678.00", "S", "1234567890123456"};
    EXPECT_EQ(s(formatRecord(Format::Airtel, fields, *wholeAmount(fields.amount), QStringLiteral("01/01/2030"))),
              "1234567890123456,S,12345678,00000,01/01/2030");
}

// The folder date pads day and month to two digits, unlike the archive name. A 29 February end
// date moves to the 28th; other days are kept.
TEST(ExtractRules, DatesAndFolderName)
{
    EXPECT_EQ(folderDate(QDate(2026, 12, 10)), QStringLiteral("10.12.2026"));
    EXPECT_EQ(extractFolderName(QDate(2026, 3, 7)), QStringLiteral("Extract-07.03.2026"));
    EXPECT_EQ(endDate(QDate(2024, 2, 29)), QStringLiteral("28/02/2027"));
    EXPECT_EQ(endDate(QDate(2025, 2, 28)), QStringLiteral("28/02/2028"));
    EXPECT_EQ(endDate(QDate(2027, 3, 1)), QStringLiteral("01/03/2030"));
}

// The name is trimmed and proper-cased, then joined as name_networkDENOMINATION_QUANTITYPCS.txt.
// An empty network word leaves only the denomination after the first underscore.
TEST(ExtractRules, OutputFileName)
{
    EXPECT_EQ(outputFileName(QStringLiteral("corner SHOP"), QStringLiteral("MTN"), QStringLiteral("100"),
                             QStringLiteral("50")),
              QStringLiteral("Corner Shop_MTN100_50PCS.txt"));
    // Inner blanks stay, the outer ones go; the network word is as the data spells it.
    EXPECT_EQ(outputFileName(QStringLiteral("  mama  t's stORE "), QStringLiteral("9mobile"), QStringLiteral("1500"),
                             QStringLiteral("1000")),
              QStringLiteral("Mama  T's Store_9mobile1500_1000PCS.txt"));
    EXPECT_EQ(outputFileName(QStringLiteral("x"), QString(), QStringLiteral("200"), QStringLiteral("10")),
              QStringLiteral("X_200_10PCS.txt"));
}

// Only a letter at the start or after a space is raised, and the other letters are lowered.
// Letters after an apostrophe or hyphen stay small, and a word starting with a digit is left
// alone.
TEST(ExtractRules, ProperCase)
{
    EXPECT_EQ(properCase(QStringLiteral("corner SHOP")), QStringLiteral("Corner Shop"));
    EXPECT_EQ(properCase(QStringLiteral("o'brien-smith & co")), QStringLiteral("O'brien-smith & Co"));
    EXPECT_EQ(properCase(QStringLiteral(" 9ja stores")), QStringLiteral(" 9ja Stores"));
}

// leadingNumber reads the digits after leading blanks and ignores whatever follows; it gives 0 for
// no digits or for a value that overflows. wholeNumber needs the whole trimmed text to be digits,
// rejects a 16-digit value, and keeps 0 apart from no result.
TEST(ExtractRules, NumbersTypedIntoTheWindow)
{
    EXPECT_EQ(leadingNumber(QStringLiteral("50")), 50);
    EXPECT_EQ(leadingNumber(QStringLiteral("  150PCS")), 150);
    EXPECT_EQ(leadingNumber(QStringLiteral("x5")), 0);
    EXPECT_EQ(leadingNumber(QString()), 0);
    EXPECT_EQ(leadingNumber(QStringLiteral("99999999999999999999")), 0);
    EXPECT_EQ(wholeNumber(QStringLiteral("0")), 0);
    EXPECT_EQ(wholeNumber(QStringLiteral(" 51 ")), 51);
    for (const char *bad : {"", " ", "5a", "-1", "1.5", "Start", "1234567890123456"})
        EXPECT_FALSE(wholeNumber(QString::fromLatin1(bad))) << bad;
}

} // namespace
