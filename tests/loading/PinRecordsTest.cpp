// Record rules of the six networks in both loading windows, the PIN grouping
// and the streaming reader.
#include "PinFileReader.h"
#include "PinRecords.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

using loading::Pass;
using loading::PinRecord;
using loading::Variant;

namespace {

// Converts byte for byte: each char of the literal becomes the character with the same code below
// 256, so an escape such as \xe9 yields exactly one character above ASCII. The printable-ASCII
// rows of the rule table depend on that.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Gives n copies of c. repeat('1', 40) is a 40-character line with no comma. repeat('9', 40) has
// more digits than any built-in integer type can hold, which the saturation check relies on.
QString repeat(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

// One row of the rule table: the parser's inputs, whether a record must come out, and, for
// accepted rows only, the exact PIN, serial and denomination. Rejected rows leave the three texts
// at their empty defaults, and those are never compared.
struct RuleCase {
    const char *name;
    Variant variant;
    const char *code;
    Pass pass;
    QString raw;
    bool accepted;
    const char *pin = "";
    const char *serial = "";
    const char *denom = "";
};

// Argument-dependent lookup finds this in the same namespace as RuleCase, so a failing row is
// named by its case name instead of gtest's byte dump of the struct.
void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecordRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RecordRules, AcceptOrReject)
{
    const RuleCase &c = GetParam();
    // The optional is the verdict: empty means the line was refused for this variant, network code
    // and pass, and present means every field was taken.
    const std::optional<PinRecord> record = loading::parsePinRecord(c.variant, S(c.code), c.pass, c.raw);
    // ASSERT, not EXPECT: on a mismatch the test stops here, so the dereferences below never reach
    // an empty optional. The raw line is streamed so the failure shows the input.
    ASSERT_EQ(record.has_value(), c.accepted) << c.raw.toStdString();
    if (c.accepted) {
        EXPECT_EQ(record->pin, S(c.pin));
        EXPECT_EQ(record->serial, S(c.serial));
        EXPECT_EQ(record->denom, S(c.denom));
    }
}

// The same line can pass under one variant and fail under the other. With A a 43-character record
// is accepted (mtn43), and with N it is refused (mtn17_43).
const Variant A = Variant::AllDigits;
const Variant N = Variant::Mtn17;
// Most networks apply one rule in both passes. starAllShortLine (21 characters) passes under All
// because its field 1, '1234567', has seven characters, while starAllField6 fails with six. Under
// Rng the 21-character line is refused.
const Pass All = Pass::All;
const Pass Rng = Pass::Range;

// 30 and 29 characters.
const QString kAirtel30 = S("1111222233334444,SER01,0000500");
// kAirtel30 is 16+1+5+1+7 characters and kAirtel29 has one PIN digit fewer. airtelPin18 (33) and
// airtelShortPin (32) are accepted, so 30 is a floor. The third field '0000500' gives '500' from
// its characters 5 to 7.
const QString kAirtel29 = S("111122223333444,SER01,0000500");

// Splits in the all-digits window: 43 = 16-digit serial + 16-character PIN + 9-character amount +
// 2 trailing; 44 has a 17-character PIN; 45 also has a 17-digit serial. Under Mtn17 the serial
// stays at 16, so in mtn17_45Amount the 17th digit opens the PIN as '7ABC-DEFG-HIJK-LMNOP'.
// mtnTabIs45 is 46 characters with its tab, and its PIN comes out without the tab. For GLO the PIN
// is field 4 then field 3, 15 digits grouped 3-4-4-4. The serial is cut at a fixed place, so
// 'SER1' keeps its closing quote.
INSTANTIATE_TEST_SUITE_P(
    Networks, RecordRules,
    ::testing::Values(
        // MTN, loading window: the length decides the layout.
        RuleCase{"mtn43", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOP000000100zz"), true,
                 "ABCD-EFGH-IJKL-MNOP", "1234567890123456", "100"},
        RuleCase{"mtn44", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOPQ000000100zz"), true,
                 "ABCD-EFGH-IJKL-MNOPQ", "1234567890123456", "100"},
        RuleCase{"mtn45", A, "MTN", Rng, S("12345678901234567ABCDEFGHIJKLMNOPQ000001000zz"), true,
                 "ABCD-EFGH-IJKL-MNOPQ", "12345678901234567", "1000"},
        RuleCase{"mtn42", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOP000000100z"), false},
        RuleCase{"mtn46", A, "MTN", All, S("12345678901234567ABCDEFGHIJKLMNOPQ000001000zzz"), false},
        RuleCase{"mtnTabIs45", A, "MTN", All, S("12345678901234567ABCDEFGHIJ\tKLMNOPQ000000100zz"), true,
                 "ABCD-EFGH-IJKL-MNOPQ", "12345678901234567", "100"},
        RuleCase{"mtnSpacesTrimmed", A, "MTN", All, S("   1234567890123456ABCDEFGHIJKLMNOPQ000000100zz  "), true,
                 "ABCD-EFGH-IJKL-MNOPQ", "1234567890123456", "100"},
        // A denomination must be a whole number above zero.
        RuleCase{"mtnZeroAmount", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOPQ000000000zz"), false},
        RuleCase{"mtnAmountNoDigit", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOPQabc000100zz"), false},
        RuleCase{"mtnNegativeAmount", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOPQ-00000100zz"), false},
        RuleCase{"mtnAmountInnerSpace", A, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOPQ  0 1 5 0zz"), true,
                 "ABCD-EFGH-IJKL-MNOPQ", "1234567890123456", "150"},
        RuleCase{"mtnEmpty", A, "MTN", All, QString(), false},
        // MTN, 17-digit window: 44 characters and more.
        RuleCase{"mtn17_43", N, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOP000000100zz"), false},
        RuleCase{"mtn17_44", N, "MTN", All, S("1234567890123456ABCDEFGHIJKLMNOPQ000000100zz"), true,
                 "ABCD-EFGH-IJKL-MNOPQ", "1234567890123456", "100"},
        RuleCase{"mtn17_45", N, "MTN", Rng, S("12345678901234567ABCDEFGHIJKLMNOPQ000001000zz"), false},
        RuleCase{"mtn17_45Amount", N, "MTN", Rng, S("12345678901234567ABCDEFGHIJKLMNOP000001000zzz"), true,
                 "7ABC-DEFG-HIJK-LMNOP", "1234567890123456", "1000"},
        // AIRTEL: 30 characters, non-empty PIN, denomination in 5..7 of field 3.
        RuleCase{"airtel30", A, "AIRTEL", All, kAirtel30, true, "1111-2222-3333-4444", "SER01", "500"},
        RuleCase{"airtel29", A, "AIRTEL", Rng, kAirtel29, false},
        RuleCase{"airtelLeadingComma", N, "AIRTEL", All, S(",1111222233334444,SER01,0000500"), false},
        RuleCase{"airtelPin18", A, "AIRTEL", All, S("111122223333444455,SER001,0000100"), true,
                 "1111-2222-3333-4444", "SER001", "100"},
        RuleCase{"airtelShortPin", A, "AIRTEL", All, S("123456,SER00100000000000,0000100"), true, "1234-56--",
                 "SER00100000000000", "100"},
        RuleCase{"airtelNoComma", A, "AIRTEL", All, repeat('1', 40), false},
        RuleCase{"airtelTwoFields", A, "AIRTEL", All, S("1111222233334444,SER0010000500000"), false},
        RuleCase{"airtelSpaceInField", A, "AIRTEL", All, S("1111222233334444, SER001,0000500"), true,
                 "1111-2222-3333-4444", " SER001", "500"},
        // ETISALAT and VISAFONE: denomination in 8..10 of field 3.
        RuleCase{"etisalat30", A, "ETISALAT", All, S("111122223333444,S12,0000000100"), true,
                 "1111-2222-3333-444", "S12", "100"},
        RuleCase{"etisalat29", N, "ETISALAT", All, S("111122223333444,S1,0000000100"), false},
        RuleCase{"visafone16", A, "VISAFONE", All, S("1111222233334444,SER01,0000000050"), true,
                 "1111-2222-3333-44", "SER01", "050"},
        RuleCase{"visafone29", A, "VISAFONE", Rng, S("11112222333344,SER1,000000100"), false},
        // STARCOMMS: LOAD ALL measures field 1 only, LOAD RANGE as the others.
        RuleCase{"starAllShortLine", A, "STARCOMMS", All, S("1234567,S1,0000000200"), true, "1234-567--", "S1",
                 "200"},
        RuleCase{"starAllField6", A, "STARCOMMS", All, S("123456,SERIAL000000000000000,0000000200"), false},
        RuleCase{"starAllEmpty", A, "STARCOMMS", All, QString(), false},
        RuleCase{"starAllSpaceBeforeComma", A, "STARCOMMS", All, S("123456 ,S1,0000000200"), true, "1234-56 --",
                 "S1", "200"},
        RuleCase{"starRangeShortLine", A, "STARCOMMS", Rng, S("1234567,S1,0000000200"), false},
        RuleCase{"starRange30", N, "STARCOMMS", Rng, S("111122223333444,SER01,0000000100"), true,
                 "1111-2222-3333-444", "SER01", "100"},
        // GLO: the PIN from fields 4 and 3, the serial from field 5.
        RuleCase{"glo1000", A, "GLO", All,
                 S("H,X,pin=\"67890\",scnum=\"1234512345\",senum=\"SERIAL000000001\",SCRPREF=\"1000\""), true,
                 "123-4512-3456-7890", "SERIAL000000001", "1000"},
        RuleCase{"glo1000Mtn17", N, "GLO", All,
                 S("H,X,pin=\"67890\",scnum=\"1234512345\",senum=\"SERIAL000000001\",SCRPREF=\"1000\""), true,
                 "123-4512-3456-7890", "SERIAL000000001", "100"},
        RuleCase{"gloNoEquals", A, "GLO", Rng,
                 S("H,X,pin=\"67890\",scnum=\"1234512345\",senum=\"SERIAL000000001\",\"200\""), false},
        RuleCase{"gloAmountNotDigits", A, "GLO", All,
                 S("H,X,pin=\"67890\",scnum=\"1234512345\",senum=\"SERIAL000000001\",SCRPREF=\"1O0\""), false},
        RuleCase{"gloShortSerial", A, "GLO", All,
                 S("H,X,pin=\"67890\",scnum=\"1234512345\",senum=\"SER1\",SCRPREF=\"100\""), true,
                 "123-4512-3456-7890", "SER1\"", "100"},
        RuleCase{"gloFiveFields", A, "GLO", All, S("H,X,pin=\"67890\",scnum=\"1234512345\",senum=\"SER1000\""),
                 false},
        RuleCase{"gloBlankPin", A, "GLO", All, S("H,X,pin=\"     \",scnum=\"          \",senum=\"SER1\",K=\"1\""),
                 false},
        // PIN and serial hold printable ASCII only; the other fields are
        // judged by their own rules.
        RuleCase{"airtelPinLatin1", A, "AIRTEL", All, S("1111222233334444\xe9,SER01,0000500"), false},
        RuleCase{"airtelSerialControl", A, "AIRTEL", All, S("1111222233334444,SER\x01""01,0000500"), false},
        RuleCase{"airtelPinBomChars", A, "AIRTEL", All, S("\xef\xbb\xbf""1111222233334444,SER01,0000500"), false},
        RuleCase{"mtnSerialDelete", A, "MTN", All, S("123456789012345\x7f""ABCDEFGHIJKLMNOPQ000000100zz"), false},
        RuleCase{"gloPinHighByte", A, "GLO", All,
                 S("H,X,pin=\"6789\xff\",scnum=\"1234512345\",senum=\"SERIAL000000001\",SCRPREF=\"100\""), false},
        RuleCase{"visafoneSpacesAndSymbols", A, "VISAFONE", All, S("11 1-2222/3333,S~1 ,0000000050"), true,
                 "11 1--222-2/33-33", "S~1 ", "050"}));

TEST(GroupPin, GroupsPerNetwork)
{
    // Nineteen characters is longer than any grouping pattern, so each line shows how many
    // characters that network keeps: 4-4-4-5 keeps 17, 4-4-4-4 keeps 16, 4-4-4-3 and 3-4-4-4 keep
    // 15, 4-4-4-2 keeps 14. Anything past the pattern is dropped.
    const QString pin = S("ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(loading::groupPin(S("MTN"), pin), S("ABCD-EFGH-IJKL-MNOPQ"));
    EXPECT_EQ(loading::groupPin(S("AIRTEL"), pin), S("ABCD-EFGH-IJKL-MNOP"));
    EXPECT_EQ(loading::groupPin(S("ETISALAT"), pin), S("ABCD-EFGH-IJKL-MNO"));
    EXPECT_EQ(loading::groupPin(S("STARCOMMS"), pin), S("ABCD-EFGH-IJKL-MNO"));
    EXPECT_EQ(loading::groupPin(S("GLO"), pin), S("ABC-DEFG-HIJK-LMNO"));
    EXPECT_EQ(loading::groupPin(S("VISAFONE"), pin), S("ABCD-EFGH-IJKL-MN"));
    // A short PIN fills the groups in order: '123456' gives '1234' and '56', then two empty
    // groups, so the separators remain as trailing dashes.
    EXPECT_EQ(loading::groupPin(S("AIRTEL"), S("123456")), S("1234-56--"));
    // An empty PIN still yields all three separators of a four-group pattern.
    EXPECT_EQ(loading::groupPin(S("MTN"), QString()), S("---"));
}

TEST(LeadingNumber, ValueOfTextBeginning)
{
    // The value comes from the digits at the start of the text. Leading zeros add nothing, so
    // '000000100' is 100, and reading stops at the first letter, so '12abc' is 12.
    EXPECT_EQ(loading::leadingNumber(S("000000100")), 100);
    EXPECT_EQ(loading::leadingNumber(S("12abc")), 12);
    // No leading digit, or no text, gives 0. The above-zero rule of the record parser refuses such
    // an amount, as in mtnAmountNoDigit.
    EXPECT_EQ(loading::leadingNumber(S("abc")), 0);
    EXPECT_EQ(loading::leadingNumber(QString()), 0);
    // Spaces between digits are skipped rather than ending the number: ' 1 2' reads as 12. This
    // matches the amount '  0 1 5 0' that becomes 150 in mtnAmountInnerSpace.
    EXPECT_EQ(loading::leadingNumber(S(" 1 2")), 12);
    // A leading minus sign is honoured, so an amount such as '-00000100' reads below zero and is
    // refused by the above-zero rule.
    EXPECT_EQ(loading::leadingNumber(S("-5")), -5);
    // A pasted run of digits saturates instead of overflowing.
    EXPECT_GT(loading::leadingNumber(repeat('9', 40)), 0);
}

TEST(NetworkNames, CaptionAndCode)
{
    // Records and tables use the code, while the option buttons show the caption. The two differ
    // for ETISALAT and are the same for GLO.
    EXPECT_EQ(loading::networkCode(S("9MOBILE")), S("ETISALAT"));
    EXPECT_EQ(loading::networkCaption(S("ETISALAT")), S("9MOBILE"));
    EXPECT_EQ(loading::networkCode(S("GLO")), S("GLO"));
    // One code per network option button of the loading windows.
    EXPECT_EQ(loading::networkCodes().size(), 6);
}

class Reader : public ::testing::Test {
protected:
    // Each call rewrites the same f.txt in the temporary folder, truncating whatever an earlier
    // call left, and returns its path for the reader.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    // Reads the whole file with a fresh reader until atEnd. readItem splits at commas as well as
    // at line ends, while readLine splits at line ends only.
    QStringList all(const QByteArray &bytes, bool items)
    {
        loading::PinFileReader reader;
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that return
        // void, and this helper returns the list.
        EXPECT_TRUE(reader.open(write(bytes), nullptr));
        QStringList list;
        while (!reader.atEnd())
            list << (items ? reader.readItem() : reader.readLine());
        return list;
    }
    // QTemporaryDir removes the folder and its files when the fixture is destroyed, so each test
    // starts with an empty folder.
    QTemporaryDir dir;
};

TEST_F(Reader, LinesEndAtCarriageReturnWithOrWithoutLineFeed)
{
    // '\r\n' ends 'a,b' and a lone '\r' ends 'c'. The second '\r\n' after 'd' yields an empty
    // line. The final 'e' has no line end and is still returned.
    EXPECT_EQ(all("a,b\r\nc\rd\r\n\r\ne", false), (QStringList{S("a,b"), S("c"), S("d"), S(""), S("e")}));
    // A line feed alone ends a line too, so does a carriage return at the end.
    EXPECT_EQ(all("a\nb\r\n", false), (QStringList{S("a"), S("b")}));
    // '\n\n' yields one empty line. The trailing '\r' ends 'c' without adding an empty line after
    // it.
    EXPECT_EQ(all("a\n\nb\rc\r", false), (QStringList{S("a"), S(""), S("b"), S("c")}));
    // '\n' then '\r\n' count as two line ends, not one, so the empty line between them is kept.
    EXPECT_EQ(all("a\n\r\nb", false), (QStringList{S("a"), S(""), S("b")}));
    // An empty file is at its end at once and yields no line at all, not one empty line.
    EXPECT_EQ(all("", false), QStringList());
}

TEST_F(Reader, ItemsEndAtCommaOrLineEndAndQuotesEnclose)
{
    // The same bytes read as items split 'a,b' at its comma, which readLine keeps whole.
    EXPECT_EQ(all("a,b\r\nc\r\n", true), (QStringList{S("a"), S("b"), S("c")}));
    // Quotes enclose a comma and are removed from the item. The blank line between the records
    // still yields one empty item.
    EXPECT_EQ(all("\"a,b\"\r\n\r\nc", true), (QStringList{S("a,b"), S(""), S("c")}));
    // Text after a closing quote, up to the next comma, is discarded: '"x"junk' gives just 'x'.
    EXPECT_EQ(all("\"x\"junk,y\r\n", true), (QStringList{S("x"), S("y")}));
    // A lone line feed ends an item just as it ends a line, and a quoted item at a line end loses
    // its quotes.
    EXPECT_EQ(all("a\nb,c\n\"d\"\ne", true), (QStringList{S("a"), S("b"), S("c"), S("d"), S("e")}));
    // An opening quote that nothing closes runs to the end of the file.
    EXPECT_EQ(all("\"open,\r\nrest", true), QStringList{S("open,\r\nrest")});
}

TEST_F(Reader, OversizeRecordIsReadPastNotHeld)
{
    // Three times the record limit on a single line, followed by one normal line, so the reader
    // must pass over the long line to reach 'next'.
    QByteArray big(loading::PinFileReader::kMaxRecord * 3, 'x');
    loading::PinFileReader reader;
    ASSERT_TRUE(reader.open(write(big + "\r\nnext\r\n"), nullptr));
    // At most kMaxRecord characters of the long line come back. The rest is consumed rather than
    // returned as further lines, which the next readLine proves.
    const QString first = reader.readLine();
    EXPECT_TRUE(reader.lastOversize());
    EXPECT_LE(first.size(), loading::PinFileReader::kMaxRecord);
    EXPECT_EQ(reader.readLine(), S("next"));
    // lastOversize describes only the most recent read and is cleared by the next normal line.
    EXPECT_FALSE(reader.lastOversize());
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(Reader, AUtf8ByteOrderMarkIsSkipped)
{
    // The three mark bytes are dropped before the first line, whether the file is read by lines or
    // by items.
    EXPECT_EQ(all("\xEF\xBB\xBF" "a,b\r\nc", false), (QStringList{S("a,b"), S("c")}));
    EXPECT_EQ(all("\xEF\xBB\xBF" "a,b\r\nc", true), (QStringList{S("a"), S("b"), S("c")}));
    // A file that holds nothing but the mark reads as empty.
    EXPECT_EQ(all("\xEF\xBB\xBF", false), QStringList());
    // Only at the start: further on the bytes are characters of the record.
    EXPECT_EQ(all("a\r\n\xEF\xBB\xBF" "b", false), (QStringList{S("a"), S("\xEF\xBB\xBF" "b")}));
}

// Reads the whole file; the description of the refusal, or "" when read.
QString refusalOf(const QString &path)
{
    loading::PinFileReader reader;
    // A file that fails to open gets a fixed text that no expected description contains, so such a
    // case fails instead of passing silently.
    if (!reader.open(path, nullptr))
        return S("not opened");
    // Refusals are thrown as FileReadError while reading, after open has succeeded, so the whole
    // file is read inside the try.
    try {
        while (!reader.atEnd())
            reader.readLine();
    } catch (const loading::FileReadError &error) {
        return error.description();
    }
    return QString();
}

TEST_F(Reader, TextThatIsNotPlainIsRefusedWhole)
{
    // A valid 30-character record with its line end, placed around the bad bytes so a refusal
    // cannot come from a broken record.
    const QByteArray line = "1111222233334444,SER01,0000500\r\n";
    // Each case gives a trace name, the file's bytes and a fragment the refusal must contain.
    // utf16NoMark has no mark, so only its zero bytes give it away. nulInLaterChunk places the
    // zero after 5000 records of 32 bytes, about 160,000 bytes in.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *why; // part of the description; "" when read
    } cases[] = {
        {"utf16le", QByteArray("\xFF\xFE", 2) + QByteArray("1\0,\0", 4), "UTF-16 or UTF-32"},
        {"utf16be", QByteArray("\xFE\xFF", 2) + QByteArray("\0" "1\0,", 4), "UTF-16 or UTF-32"},
        {"utf32le", QByteArray("\xFF\xFE\0\0", 4) + QByteArray("1\0\0\0", 4), "UTF-16 or UTF-32"},
        {"utf32be", QByteArray("\0\0\xFE\xFF", 4) + QByteArray("\0\0\0" "1", 4), "UTF-16 or UTF-32"},
        {"utf16NoMark", QByteArray("1\0" "2\0", 4), "NUL"},
        {"nulFirst", QByteArray(1, '\0') + line, "NUL"},
        {"nulInLaterChunk", line.repeated(5000) + QByteArray(1, '\0') + line, "NUL"},
        {"nulLast", line.repeated(3) + QByteArray(1, '\0'), "NUL"},
        {"plain", line.repeated(3), ""},
        {"highBytes", QByteArray("\x80\xFE\xFF\r\n"), ""}, // records of their own rules, not refused
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same f.txt, which is the path the refusal is then expected to
        // name.
        const QString refusal = refusalOf(write(c.bytes));
        // An empty why means the file must read to its end with no refusal. highBytes shows that
        // bytes above 127 alone are no reason to refuse the file.
        if (*c.why) {
            EXPECT_TRUE(refusal.contains(S(c.why))) << refusal.toStdString();
            // Every refusal states that nothing was loaded and names the file's path, so the
            // operator can tell which file was refused.
            EXPECT_TRUE(refusal.contains(S("No voucher was loaded."))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(dir.filePath(QStringLiteral("f.txt")))) << refusal.toStdString();
        } else {
            EXPECT_EQ(refusal, QString());
        }
    }
}

TEST_F(Reader, AFileThatChangesWhileItIsReadIsRefused)
{
    const QByteArray line = "1111222233334444,SER01,0000500\r\n";
    // 5000 lines of 32 bytes, 160,000 bytes, so the reader is still well short of the end when the
    // file is changed after the first line.
    const QByteArray content = line.repeated(5000); // several reads of the buffer
    const struct {
        const char *name;
        std::function<void(const QString &)> change;
    } cases[] = {
        {"truncated", [](const QString &path) { ASSERT_TRUE(QFile::resize(path, 1000)); }},
        {"appended",
         [&](const QString &path) {
             // Appending grows the file past the size it had when it was opened.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(line);
         }},
        {"rewrittenInPlace",
         [&](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(line); // same size, new modification time
             file.close();
             // Some file systems keep coarse times: make the change visible.
             QFile touched(path);
             ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
             touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
         }},
        {"replaced",
         [&](const QString &path) {
             // A complete copy of the same content is written under another name and then moved
             // over the path, so size and content match the original while the file itself is new.
             const QString other = path + QStringLiteral(".new");
             QFile file(other);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(content);
             file.close();
             // ::rename replaces an existing destination; QFile::rename refuses to overwrite one.
             ASSERT_TRUE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
         }},
        {"removed", [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file per case, since the previous case left it cut, grown, rewritten, replaced
        // or removed.
        const QString path = write(content);
        loading::PinFileReader reader;
        ASSERT_TRUE(reader.open(path, nullptr));
        // One line is read before the change, so every change happens in the middle of a read.
        ASSERT_EQ(reader.readLine(), S("1111222233334444,SER01,0000500"));
        c.change(path);
        QString refusal;
        // Counts the line already read. The bound below allows at most the 5000 lines written plus
        // one appended line.
        int lines = 1;
        try {
            while (!reader.atEnd()) {
                reader.readLine();
                ++lines;
            }
        } catch (const loading::FileReadError &error) {
            refusal = error.description();
        }
        // Whatever read first notices the change, the result must be this refusal, never a short
        // or mixed read passing as complete.
        EXPECT_TRUE(refusal.contains(S("changed while it was being read"))) << refusal.toStdString();
        EXPECT_LE(lines, 5001);
    }
    // Unchanged, the same file reads to its end.
    EXPECT_EQ(refusalOf(write(content)), QString());
}

TEST_F(Reader, MissingFileReportsTheSystemDescription)
{
    loading::PinFileReader reader;
    // Filled with the system's description when open fails. Its wording depends on the platform,
    // so only that it is present is checked.
    QString error;
    EXPECT_FALSE(reader.open(dir.filePath(QStringLiteral("none.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A path that exists but is a folder must also fail to open.
    EXPECT_FALSE(reader.open(dir.path(), &error)); // a folder
}

} // namespace
