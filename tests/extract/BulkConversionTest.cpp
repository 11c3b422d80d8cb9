// Reading the tool's files and converting bulk files into the work file:
// line ends, the worked examples byte for byte, the archive move, and the
// refusals that leave every file as it was.
#include "BulkConversion.h"
#include "BulkFiles.h"
#include "ExtractFolders.h"
#include "ExtractionPass.h"
#include "LineReader.h"

#include <QFile>
#include <QRandomGenerator>

using namespace extract;
using testing_support::readBytes;
using testing_support::writeBytes;


namespace {

// The fixed moment stamped on every request. The archive names expected below render it as
// "3.7.25_14.5.9": day, month, two-digit year, hour, minute and second, with no leading zeros.
const QDateTime kWhen(QDate(2025, 3, 7), QTime(14, 5, 9));

// A serial and a PIN as long as a voucher's: with them a converted line is
// long enough for an extraction to take it for a record.
const QByteArray kSerial = "7000000000000001";
// With the 16-character serial, the tab record's work-file line "01,MTN,100,<serial>,<PIN>" counts
// 11 + 16 + 1 + 17 = 45 characters. That is exactly the least length the no-record refusal names,
// so one PIN digit fewer gets the file refused.
const QByteArray kPin = "12345678901234567";

// Collects every line the reader yields under the given LF rule. It then checks that reading ended
// without an error and that the reader's own line count matches what was collected, so a
// terminator at the very end of a file must not be counted as a further line.
QList<QByteArray> readLines(const QString &path, LineReader::LineFeed lineFeed)
{
    LineReader reader(lineFeed);
    EXPECT_TRUE(reader.open(path));
    QList<QByteArray> lines;
    QByteArray line;
    while (reader.next(line))
        lines << line;
    EXPECT_TRUE(reader.error().isEmpty());
    EXPECT_EQ(reader.lineNumber(), lines.size());
    return lines;
}

// Each test gets fresh folders, and the requests and the expected paths are built from their bulk,
// work, app and records locations.
class Conversion : public ::testing::Test {
protected:
    // Builds a request that moves the chosen file itself, appends to the folders' work file,
    // archives into the app folder and stamps kWhen. Tests change single fields of it to steer one
    // case.
    ConversionRequest request(Separator separator, const QString &bulk, const QString &name = QStringLiteral("Acme"))
    {
        ConversionRequest r;
        r.separator = separator;
        r.bulkFile = bulk;
        r.movedFile = bulk;
        r.businessName = name;
        r.workFile = folders.work();
        r.archiveFolder = folders.app;
        r.when = kWhen;
        return r;
    }

    ExtractFolders folders;
};

// With EndsLine an LF ends a line just as CR LF and a lone CR do; with InLine it stays in the
// line, so "c\nd" is one line. A line end at the file's end adds no empty line, so "a\r\n" gives
// one line. "a\r\r\nb" gives an empty middle line because the lone CR and the CR LF each end one.
// The UTF-8 byte order mark is dropped only as the file's first bytes.
TEST_F(Conversion, LinesEndAtCrLfAndLoneCrAndAtLfWhenTheReaderSaysSo)
{
    using LF = LineReader::LineFeed;
    struct Case {
        QByteArray bytes;
        LF lineFeed;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\nb\rc\nd", LF::EndsLine, {"a", "b", "c", "d"}},
        {"a\r\nb\rc\nd", LF::InLine, {"a", "b", "c\nd"}},
        {"a\r\n", LF::EndsLine, {"a"}},
        {"a\r\n\r\n", LF::EndsLine, {"a", ""}},
        {"a\r\r\nb", LF::InLine, {"a", "", "b"}},
        {"\n\r\n", LF::EndsLine, {"", ""}},
        {"\n\r\n", LF::InLine, {"\n"}},
        {"", LF::EndsLine, {}},
        {"\r", LF::EndsLine, {""}},
        {"\xEF\xBB\xBF" "a\r\nb", LF::InLine, {"a", "b"}},
        {"\xEF\xBB\xBF", LF::InLine, {}},
        {"x\xEF\xBB\xBF", LF::InLine, {"x\xEF\xBB\xBF"}},
        {"ab", LF::EndsLine, {"ab"}},
    };
    // Numbers the files so that each case reads bytes of its own.
    int n = 0;
    for (const Case &c : cases) {
        const QString path = folders.inBulk(QStringLiteral("lines%1.txt").arg(n++));
        writeBytes(path, c.bytes);
        EXPECT_EQ(readLines(path, c.lineFeed), c.lines) << c.bytes.toStdString();
    }
}

// 262143 is 256 KiB less one, so the CR sits at the last index of the first read. It must still
// pair with the LF that opens the second read, or an empty line would appear before "y". The lone
// CR after "y" then ends that line, and the 300000 'z' bytes form a last line without a
// terminator.
TEST_F(Conversion, ALineEndSplitAcrossReadsIsOneLineEnd)
{
    // The reader takes 256 KiB at a time: the CR is the last byte of the
    // first read and its LF the first of the second.
    const QByteArray first(262143, 'x');
    const QString path = folders.inBulk(QStringLiteral("long.txt"));
    writeBytes(path, first + "\r\ny\r" + QByteArray(300000, 'z'));
    const QList<QByteArray> lines = readLines(path, LineReader::LineFeed::InLine);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "y");
    EXPECT_EQ(lines[2].size(), 300000);
}

// An empty problem text means the file is readable. Either UTF-16 byte order mark is reported. A
// NUL is found even 300000 bytes in, past the first 256 KiB, so the check cannot stop at the start
// of the file.
TEST_F(Conversion, TextFileProblems)
{
    const struct {
        QByteArray bytes;
        const char *problem; // nullptr: readable
    } cases[] = {
        {"plain\r\ntext", nullptr},
        {"", nullptr},
        {"\xEF\xBB\xBFutf-8 with a mark", nullptr},
        {"\xFF\xFEu\0t\0f\0", "UTF-16"},
        {QByteArray("\xFE\xFF\0u\0t\0f", 8), "UTF-16"},
        {QByteArray("a\0b", 3), "NUL"},
        {QByteArray(300000, 'a') + QByteArray(1, '\0'), "NUL"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString path = folders.inBulk(QStringLiteral("t%1.csv").arg(n++));
        writeBytes(path, c.bytes);
        const QString problem = textFileProblem(path);
        if (c.problem)
            EXPECT_TRUE(problem.contains(QString::fromLatin1(c.problem))) << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    // A file that does not exist is reported as not found rather than read as empty.
    EXPECT_TRUE(textFileProblem(folders.inBulk(QStringLiteral("missing.csv"))).contains(QStringLiteral("not found")));
}

// The header holds no four tabs and gives nothing. Each record gives two CR LF lines: first its
// first field followed by ",PELNO", then "01" taken from its batch "BT0000000001", followed by the
// other fields joined by commas.
TEST_F(Conversion, TheTabWorkedExampleByteForByte)
{
    // The worked example's record is too short for an extraction to take,
    // and a file that gives no record is refused: a voucher follows it.
    const QByteArray content = "Header\tline\r\n2\tBT0000000001\tMTN\t100\tSER\tPIN\r\n3\tBT0000000002\tMTN\t100\t"
                               + kSerial + '\t' + kPin + "\r\n";
    const QString bulk = folders.bulkFile(QStringLiteral("net.txt"), content);
    const ConversionResult result = convertBulkFile(request(Separator::Tab, bulk));
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    // Two lines were rewritten; the skipped header is not counted.
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(readBytes(folders.work()),
              "2,PELNO\r\n01,MTN,100,SER,PIN\r\n3,PELNO\r\n02,MTN,100," + kSerial + ',' + kPin + "\r\n");
    // The bulk file is moved, not copied. It is gone from its folder, and its bytes reappear
    // unchanged under the business name and the stamped moment, with the tab rule's .txt ending.
    EXPECT_FALSE(QFile::exists(bulk));
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.txt")));
    EXPECT_EQ(readBytes(result.archivePath), content);
}

TEST_F(Conversion, TheCommaWorkedExampleByteForByte)
{
    // The worked example's lines give no record an extraction can take, and
    // a file that gives none is refused. A third line gives one: a header
    // and a voucher on an LF line end, as the networks send them.
    const QByteArray content = "Batch No.,Network,Denomination,Serial No.,PIN,\r\nBT0001,MTN,100.00,SER,PIN,\r\n"
                               "Batch No.,Network,Denomination,Serial No.,PIN,\nBT0000000001,MTN,100.00,"
                               + kSerial + ',' + kPin + ",\r\n";
    const QString bulk = folders.bulkFile(QStringLiteral("net.csv"), content);
    const ConversionResult result = convertBulkFile(request(Separator::Comma, bulk));
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    EXPECT_EQ(result.lines, 3);
    // The header leaves one empty line; the record an empty line and itself.
    EXPECT_EQ(readBytes(folders.work()),
              "\r\n\r\n0001,MTN,100.00,SER,,PIN\r\n,\n\r\n0000000001,MTN,100.00," + kSerial + ',' + kPin + "\r\n");
    // The comma rule gives the archive a .csv ending.
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.csv")));
    EXPECT_EQ(readBytes(result.archivePath), content);
    EXPECT_FALSE(QFile::exists(bulk));
}

// The file's records end with LF alone, which the comma rule keeps inside a line, so the whole
// file is one line. The header's tail ",\n" comes first, each record follows an LF and a CR LF,
// and only the file's end gets the closing CR LF.
TEST_F(Conversion, AnLfOnlyCommaFileIsOneLineWhoseRecordsKeepTheirLayout)
{
    const auto vouchers = bulkfiles::vouchers(2, 17);
    const QString bulk = folders.bulkFile(QStringLiteral("mtn.csv"), bulkfiles::csvFile("MTN", "100.00", vouchers));
    ASSERT_TRUE(convertBulkFile(request(Separator::Comma, bulk)));
    const QByteArray expected = ",\n\r\n0000000001,MTN,100.00," + vouchers[0].serial + ',' + vouchers[0].pin
                                + ",\n\r\n0000000002,MTN,100.00," + vouchers[1].serial + ',' + vouchers[1].pin
                                + ",\r\n";
    EXPECT_EQ(readBytes(folders.work()), expected);
}

// An existing work file is appended to, not replaced. Its earlier line stays first, and each
// conversion's lines follow in the order of the calls.
TEST_F(Conversion, ConversionsAppendOneAfterAnother)
{
    writeBytes(folders.work(), "earlier\r\n");
    const QString first = folders.bulkFile(QStringLiteral("a.txt"), "1\tBT0000000001\tMTN\t100\t" + kSerial + '\t'
                                                                         + kPin + "\r\n");
    const QString second = folders.bulkFile(QStringLiteral("b.txt"), "1\tBT0000000002\tMTN\t100\t" + kSerial + '\t'
                                                                          + kPin + "9\r\n");
    ConversionRequest r = request(Separator::Tab, first);
    ASSERT_TRUE(convertBulkFile(r));
    r = request(Separator::Tab, second);
    // One second later, so the second archive is named 14.5.10. Reusing the first name would be
    // refused as already there.
    r.when = kWhen.addSecs(1);
    ASSERT_TRUE(convertBulkFile(r));
    EXPECT_EQ(readBytes(folders.work()), "earlier\r\n1,PELNO\r\n01,MTN,100," + kSerial + ',' + kPin
                                             + "\r\n1,PELNO\r\n02,MTN,100," + kSerial + ',' + kPin + "9\r\n");
    EXPECT_TRUE(QFile::exists(folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.txt"))));
    EXPECT_TRUE(QFile::exists(folders.inApp(QStringLiteral("Acme_3.7.25_14.5.10.txt"))));
}

// Only the record line holds four tabs. The text line, the empty line and the three-field line are
// passed over, leaving one counted line.
TEST_F(Conversion, LinesWithoutAFourthSeparatorAreSkippedButCounted)
{
    // Line 3 holds the record: its ten characters start after "3," whatever
    // the lines before it were.
    const QString bulk = folders.bulkFile(QStringLiteral("gaps.txt"), "no tabs here\r\n\r\n3\tBT0000000003\tMTN\t100\t"
                                                                          + kSerial + '\t' + kPin + "\r\na\tb\tc\r\n");
    const ConversionResult result = convertBulkFile(request(Separator::Tab, bulk));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(readBytes(folders.work()), "3,PELNO\r\n03,MTN,100," + kSerial + ',' + kPin + "\r\n");
}

// The chosen file ends in .csv, but the tab rule converts it, and the archive takes that rule's
// .txt ending rather than the file's own.
TEST_F(Conversion, TheFileOfOnePickerConvertsByTheRuleOfTheButtonPressed)
{
    const QString bulk = folders.bulkFile(QStringLiteral("tabs.csv"), "2\tBT0000000001\tMTN\t100\t" + kSerial + '\t'
                                                                          + kPin + "\r\n");
    const ConversionResult result = convertBulkFile(request(Separator::Tab, bulk));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.txt")));
}

// One case of the refusal test. what names it in the trace, set changes the folders or the request
// before the call, and message is a fragment the refusal text must contain.
struct Refusal {
    const char *what;
    Separator separator;
    std::function<void(ExtractFolders &, ConversionRequest &)> set;
    const char *message;
};

// Every case starts from fresh folders holding an earlier work-file line and a valid one-record
// tab file, then applies its change. It must be refused, with every file exactly as the change
// left it.
TEST_F(Conversion, RefusalsLeaveEveryFileAsItWas)
{
    // 8192 bytes from a fixed seed, so every run sees the same bytes. The assertion makes sure a
    // NUL is among them, since both random cases expect a NUL refusal.
    QByteArray random(8192, '\0');
    QRandomGenerator generator(20260101);
    for (char &c : random)
        c = char(generator.bounded(256));
    ASSERT_TRUE(random.contains('\0'));
    const QByteArray tenMegabytes(10 * 1024 * 1024, 'A');

    // Returns a change that overwrites the bulk file with the given bytes and leaves the request's
    // path as it is.
    auto withFile = [](const QByteArray &content) {
        return [content](ExtractFolders &f, ConversionRequest &r) {
            writeBytes(r.bulkFile, content);
            Q_UNUSED(f);
        };
    };
    // A slash or a control character in the business name is refused before anything is touched.
    // The archive case writes the name kWhen gives with the .csv ending, so the move target is
    // already taken. A 250-character name makes the archive name 268 characters long, and the test
    // expects that move to fail.
    const Refusal cases[] = {
        {"no file chosen", Separator::Comma,
         [](ExtractFolders &, ConversionRequest &r) { r.bulkFile.clear(); },
         "Selected file has been loaded! Select another."},
        {"no business name", Separator::Comma,
         [](ExtractFolders &, ConversionRequest &r) { r.businessName.clear(); }, "Enter recipiect's business name."},
        {"a name with /", Separator::Tab,
         [](ExtractFolders &, ConversionRequest &r) { r.businessName = QStringLiteral("Shop/One"); },
         "may not hold"},
        {"a name with a control character", Separator::Comma,
         [](ExtractFolders &, ConversionRequest &r) { r.businessName = QStringLiteral("Shop\tOne"); },
         "may not hold"},
        {"archive name taken", Separator::Comma,
         [](ExtractFolders &f, ConversionRequest &) {
             writeBytes(f.inApp(QStringLiteral("Acme_3.7.25_14.5.9.csv")), "older");
         },
         "already there"},
        {"bulk file missing", Separator::Tab,
         [](ExtractFolders &, ConversionRequest &r) { QFile::remove(r.bulkFile); }, "not found"},
        {"empty file", Separator::Comma, withFile(QByteArray()), "holds four commas"},
        {"empty file", Separator::Tab, withFile(QByteArray()), "holds four tabs"},
        {"random bytes", Separator::Comma, withFile(random), "NUL"},
        {"random bytes", Separator::Tab, withFile(random), "NUL"},
        {"UTF-16", Separator::Tab, withFile(QByteArray("\xFF\xFE" "1\0\t\0", 6)), "UTF-16"},
        {"10 MB line", Separator::Comma, withFile(tenMegabytes), "holds four commas"},
        {"10 MB line", Separator::Tab, withFile(tenMegabytes + "\r\n"), "holds four tabs"},
        {"the work file itself", Separator::Tab,
         [](ExtractFolders &f, ConversionRequest &r) {
             // The chosen file is the work file itself, which the conversion would read while
             // appending to it.
             r.bulkFile = r.movedFile = f.work();
         },
         "into itself"},
        {"the move fails", Separator::Tab,
         [](ExtractFolders &, ConversionRequest &r) { r.businessName = QString(250, QLatin1Char('n')); },
         "could not be moved"},
    };
    // Each case gets its own folders, so one case's files can never satisfy another's snapshot.
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        ExtractFolders f;
        writeBytes(f.work(), "earlier line\r\n");
        ConversionRequest r;
        r.separator = c.separator;
        r.bulkFile = r.movedFile = f.bulkFile(QStringLiteral("bulk.csv"), "1\tBT0000000001\tMTN\t100\t" + kSerial + '\t'
                                                                               + kPin + "\r\n");
        r.businessName = QStringLiteral("Acme");
        r.workFile = f.work();
        r.archiveFolder = f.app;
        r.when = kWhen;
        // The change runs before the snapshot, so files it writes or removes belong to the state
        // that must survive the refusal.
        c.set(f, r);
        const auto before = f.snapshot();
        const ConversionResult result = convertBulkFile(r);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.refusal->text.contains(QString::fromLatin1(c.message))) << result.refusal->text.toStdString();
        // On a mismatch the failure message lists the files that differ.
        EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
    }
}

// A comma bulk file laid out as the networks send it: a header line, then
// one record a line on LF line ends, each record changed by edit first.
QByteArray commaFile(int count, const std::function<void(int, QByteArray &, QByteArray &, QByteArray &)> &edit = {})
{
    // The header ends with a comma and an LF, like every record below.
    QByteArray file = "Batch No.,Network,Denomination,Serial No.,PIN,\n";
    const auto list = bulkfiles::vouchers(count, 17);
    for (int i = 0; i < count; ++i) {
        QByteArray amount = "100.00";
        QByteArray serial = list[i].serial;
        QByteArray pin = list[i].pin;
        if (edit)
            edit(i + 1, amount, serial, pin);
        // The batch is "BT" plus the last nine digits of 1000000000 plus the record number. Record
        // 2 gives 1000000002, then "000000002", so "BT000000002,MTN," is unique to one record, and
        // the cases below edit a record by replacing that text.
        file += "BT" + QByteArray::number(1000000000 + i + 1).mid(1) + ",MTN," + amount + ',' + serial + ',' + pin + ",\n";
    }
    return file;
}

// Files that pass the text check but give no readable record are refused, naming the first line
// that fails and why. This holds for conversion and, for comma files, for a direct extraction too,
// and no file may change.
TEST_F(Conversion, AFileThatGivesNoReadableRecordIsRefusedNamingItsFirstBadLine)
{
    QRandomGenerator generator(20260311);
    // Bytes 1 to 255 only, so the text check passes and the refusal must come from reading the
    // records.
    auto randomText = [&](qsizetype size) {
        QByteArray bytes(size, '\0');
        for (char &c : bytes)
            c = char(1 + generator.bounded(255)); // no NUL
        return bytes;
    };
    // Ten MiB of 'A' holding exactly four commas, so the line is rewritten yet has no PIN field.
    QByteArray longLine(10 * 1024 * 1024, 'A');
    for (const int at : {1000, 2000, 3000, 4000})
        longLine[at] = ',';
    const QByteArray words = "Dear customer, thank you for your order of today, which we received, and which "
                             "we shall send, as soon as we can, to the address you gave.\nKind regards, the shop\n";
    const QByteArray crLfRecords = "Batch No.,Network,Denomination,Serial No.,PIN\r\n"
                                   "BT0000000001,MTN,100.00,7000000000000001,12345678901234567\r\n"
                                   "BT0000000002,MTN,100.00,7000000000000002,22345678901234567\r\n";
    const QByteArray crLfTrailingCommas = "Batch No.,Network,Denomination,Serial No.,PIN,\r\n"
                                          "BT0000000001,MTN,100.00,7000000000000001,12345678901234567,\r\n";
    // Drops everything through the first LF, which is the header line, so the records start at the
    // file's first byte.
    QByteArray noHeader = commaFile(3);
    noHeader.remove(0, noHeader.indexOf('\n') + 1);

    struct Case {
        const char *what;
        Separator separator;
        QByteArray content;
        qint64 line; // 0: any line
        const char *reason;
        const char *lineEnds; // the line ends the message names, if any
    } cases[] = {
        {"random bytes without a NUL", Separator::Comma, randomText(64 * 1024), 0, "", nullptr},
        {"random bytes without a NUL", Separator::Tab, randomText(1024 * 1024), 0, "", nullptr},
        {"a 10 MB line holding four commas", Separator::Comma, longLine, 1, "its PIN field, the fifth, is empty",
         nullptr},
        {"plain words with commas", Separator::Comma, words, 1, "its PIN field, the fifth, is empty", nullptr},
        {"a letter in a PIN", Separator::Comma,
         commaFile(20, [](int n, QByteArray &, QByteArray &, QByteArray &pin) { if (n == 7) pin[5] = 'O'; }), 8,
         "its PIN holds characters other than digits", nullptr},
        {"an amount with kobo", Separator::Comma,
         commaFile(20, [](int n, QByteArray &amount, QByteArray &, QByteArray &) { if (n == 12) amount = "100.50"; }),
         13, "its amount \"100.50\" is not a whole number", nullptr},
        {"a short PIN", Separator::Comma,
         commaFile(5, [](int n, QByteArray &, QByteArray &, QByteArray &pin) { if (n == 3) pin.truncate(12); }), 4,
         "its PIN has 12 characters, fewer than the 15 of the shortest voucher record", nullptr},
        {"a network word with /", Separator::Comma,
         commaFile(3).replace("BT000000002,MTN,", "BT000000002,MT/N,"), 3,
         "its network word \"MT/N\" may not stand in a file name", nullptr},
        {"a record without its commas", Separator::Comma,
         commaFile(5).replace("BT000000005,MTN,100.00,", "BT000000005;MTN;100.00;"), 6,
         "it has fewer than five comma-separated fields", nullptr},
        {"records without a header line", Separator::Comma, noHeader, 1, "its PIN field, the fifth, is empty",
         nullptr},
        {"CR LF line ends", Separator::Comma, crLfRecords, 1, "its PIN field, the fifth, is empty", "CR LF"},
        {"CR LF line ends and trailing commas", Separator::Comma, crLfTrailingCommas, 2,
         "its PIN field, the fifth, is empty", "CR LF"},
        {"CR line ends", Separator::Comma, QByteArray(crLfRecords).replace("\r\n", "\r"), 1,
         "its PIN field, the fifth, is empty", "CR"},
        {"a letter in a PIN of a tab file", Separator::Tab,
         [] {
             auto list = bulkfiles::vouchers(10, 17);
             list[3].pin[2] = 'x';
             return bulkfiles::txtFile("AIRTEL", "100.00", list);
         }(),
         5, "its PIN holds characters other than digits", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A NUL would be refused by the text check first, so every content must be free of NUL for
        // the line reasons to be reached.
        ASSERT_FALSE(c.content.contains('\0'));
        // Each case runs once through convertBulkFile and, for comma files, once through
        // extractFresh with an MTN pass. Both must refuse with the same wording.
        for (const bool direct : {false, true}) {
            SCOPED_TRACE(direct ? "Direct" : "Convert");
            ExtractFolders f;
            writeBytes(f.work(), "earlier line\r\n");
            ConversionRequest r;
            // A direct pass always converts with the comma rule.
            r.separator = direct ? Separator::Comma : c.separator;
            r.bulkFile = r.movedFile = f.bulkFile(QStringLiteral("bulk.csv"), c.content);
            r.businessName = QStringLiteral("Acme");
            r.workFile = f.work();
            r.archiveFolder = f.app;
            r.when = kWhen;
            const auto before = f.snapshot();
            QString message;
            if (direct) {
                if (c.separator != Separator::Comma)
                    continue;
                PassRequest p;
                p.format = Format::Mtn;
                p.denomination = QStringLiteral("100");
                p.quantity = QStringLiteral("1");
                p.businessName = r.businessName;
                p.startText = QStringLiteral("0");
                p.driveRoot = f.drive;
                p.today = kWhen.date();
                // extractFresh takes the conversion request together with the pass request, and it
                // must refuse before any file changes.
                const PassResult result = extractFresh(r, p, f.records());
                ASSERT_FALSE(result);
                message = result.refusal->text;
            } else {
                const ConversionResult result = convertBulkFile(r);
                ASSERT_FALSE(result);
                message = result.refusal->text;
            }
            // The expected opening: the first bad line's number and the path as given, ahead of
            // the reason.
            const QString start = QStringLiteral("Line %1 of the file \"%2\" gives no voucher record that an "
                                                 "extraction can read: ")
                                      .arg(c.line)
                                      .arg(r.bulkFile);
            // When no line is fixed, only the middle phrase is checked.
            if (c.line > 0)
                EXPECT_TRUE(message.startsWith(start + QString::fromLatin1(c.reason))) << message.toStdString();
            else
                EXPECT_TRUE(message.contains(QStringLiteral(" gives no voucher record that an extraction can read: ")))
                    << message.toStdString();
            // The sentence naming the line ends must appear exactly in the cases that set
            // lineEnds, and there it must name those ends.
            EXPECT_EQ(message.contains(QStringLiteral("The file ends its lines with ")), c.lineEnds != nullptr)
                << message.toStdString();
            if (c.lineEnds) {
                EXPECT_TRUE(message.contains(QStringLiteral("The file ends its lines with %1. ")
                                                 .arg(QString::fromLatin1(c.lineEnds))))
                    << message.toStdString();
            }
            // Every refusal ends by saying nothing was converted, and the folders keep what they
            // held.
            EXPECT_TRUE(message.endsWith(QStringLiteral("Nothing was converted."))) << message.toStdString();
            EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
        }
    }
}

// The refusal of a bulk file that gives the work file no line an
// extraction takes for a record.
QString noRecordMessage(const QString &bulk)
{
    // The refusal for files whose rewritten lines are all shorter than 45 characters. A single arg
    // call fills in the bulk path.
    return QStringLiteral("The file \"%1\" gives no voucher record that an extraction can read: no line it would add "
                          "to the work file is as long as a record line (at least 45 characters). Nothing was "
                          "converted.")
        .arg(bulk);
}

// A pass asking for one voucher of 100 for Acme, starting from "0", on the folders' drive and on
// kWhen's date.
PassRequest oneVoucher(Format format, const ExtractFolders &f)
{
    PassRequest p;
    p.format = format;
    p.denomination = QStringLiteral("100");
    p.quantity = QStringLiteral("1");
    p.businessName = QStringLiteral("Acme");
    p.startText = QStringLiteral("0");
    p.driveRoot = f.drive;
    p.today = kWhen.date();
    return p;
}

// Every file here passes the line checks but yields no line of 45 characters. Each way in, with or
// without an earlier work file, must give exactly the no-record refusal with the exclamation icon
// and the program's title, and leave the folders as they were.
TEST_F(Conversion, AFileThatGivesNoRecordIsRefusedAndEveryFileStaysAsItWas)
{
    // Every line holds four separators and is rewritten, but none becomes
    // a line long enough for an extraction to take it for a record.
    const QByteArray words = "hello,world,this,is,not,a,pin,file\nsecond,line,of,plain,words,here";
    // Its work-file line "01,MTN,100,<serial>,<PIN>" has 45 characters with
    // a PIN of 17 digits.
    auto tabRecord = [](const QByteArray &pin) { return "1\tBT0000000001\tMTN\t100\t" + kSerial + '\t' + pin + "\r\n"; };
    struct Case {
        const char *what;
        Separator separator;
        QByteArray content;
    } cases[] = {
        {"plain words", Separator::Comma, words + '\n'},
        {"plain words on CR LF line ends", Separator::Comma, QByteArray(words).replace("\n", "\r\n") + "\r\n"},
        {"plain words without a last line end", Separator::Comma, words},
        {"the header line alone", Separator::Comma, "Batch No.,Network,Denomination,Serial No.,PIN,\r\n"},
        {"the header line alone on an LF line end", Separator::Comma,
         "Batch No.,Network,Denomination,Serial No.,PIN,\n"},
        {"the worked example's lines", Separator::Comma,
         "Batch No.,Network,Denomination,Serial No.,PIN,\r\nBT0001,MTN,100.00,SER,PIN,\r\n"},
        {"short words", Separator::Tab, "a\tb\tc\td\te"},
        {"short words on two lines", Separator::Tab, "a\tb\tc\td\te\r\nf\tg\th\ti\tj\r\n"},
        {"a record line one character short", Separator::Tab, tabRecord(kPin.left(16))},
        // Long enough as stored, as MTN's count of lines takes it, but not
        // once the blanks or the tabs are gone.
        {"a line long only by its blanks", Separator::Tab,
         "1\tBT0000000001\tMTN\t100\tS\tP" + QByteArray(40, ' ') + "\r\n"},
        {"a line long only by its tabs", Separator::Comma, "x,MTN,100,S,P" + QByteArray(40, '\t') + ",\r\n"},
    };
    // Convert calls convertBulkFile; the two direct ways call extractFresh with an MTN or a GLO
    // pass.
    enum class Way { Convert, DirectMtn, DirectGlo };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const Way way : {Way::Convert, Way::DirectMtn, Way::DirectGlo}) {
            // A "Direct" pass converts with the comma rule.
            if (way != Way::Convert && c.separator != Separator::Comma)
                continue;
            SCOPED_TRACE(way == Way::Convert ? "Convert" : way == Way::DirectMtn ? "Direct, MTN" : "Direct, GLO");
            // The refusal must hold whether the work file already exists or not, so a work file
            // the call creates must not be left behind.
            for (const bool earlier : {false, true}) {
                SCOPED_TRACE(earlier ? "a work file of an earlier conversion" : "no work file");
                ExtractFolders f;
                if (earlier)
                    writeBytes(f.work(), "earlier line\r\n");
                // A "%2" in the name stands in the message as it is.
                ConversionRequest r = request(c.separator, f.bulkFile(QStringLiteral("bulk %2.csv"), c.content));
                r.workFile = f.work();
                r.archiveFolder = f.app;
                const auto before = f.snapshot();
                std::optional<Notice> refusal;
                if (way == Way::Convert)
                    refusal = convertBulkFile(r).refusal;
                else
                    refusal = extractFresh(r, oneVoucher(way == Way::DirectMtn ? Format::Mtn : Format::Glo, f),
                                           f.records())
                                  .refusal;
                ASSERT_TRUE(refusal);
                // Compared whole, as standard strings, so a failure prints both texts.
                EXPECT_EQ(refusal->text.toStdString(), noRecordMessage(r.bulkFile).toStdString());
                EXPECT_EQ(refusal->icon, svc::Icon::Exclamation);
                EXPECT_EQ(refusal->title, QStringLiteral("Pelno Cardmill"));
                EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
            }
        }
    }

    // One character more and the line is a record: the file converts and an
    // extraction delivers its voucher.
    ASSERT_TRUE(convertBulkFile(request(Separator::Tab, folders.bulkFile(QStringLiteral("one.txt"), tabRecord(kPin)))));
    // The converted work file feeds an ordinary extraction of one MTN voucher.
    const PassResult result = extractFromWorkFile(oneVoucher(Format::Mtn, folders), folders.work(), folders.records());
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    // The voucher's output line starts with the serial and the PIN exactly as the bulk record held
    // them.
    EXPECT_EQ(readBytes(result.outputPath), kSerial + kPin + "000000100DP\r\n");
}

TEST_F(Conversion, TheRefusalOfANetworkWordThatMayNotStandInAFileNameNamesIt)
{
    // Control characters are shown by their codes, and a long word is cut
    // short, so that the message box shows what the field holds.
    const struct {
        const char *what;
        QByteArray word;
        QString shown;
    } cases[] = {
        {"a slash", "MT/N", QStringLiteral("MT/N")},
        {"a double quote", "MT\"N", QStringLiteral("MT\"N")},
        {"blanks around a colon", " M:N ", QStringLiteral(" M:N ")},
        {"a per cent sign", "M%1/N", QStringLiteral("M%1/N")},
        {"a control character", "MT\x01N", QStringLiteral("MT<01>N")},
        {"DEL and a C1 control", "M\x7fT\x85N", QStringLiteral("M<7F>T<85>N")},
        {"a letter of the code page", "R\xe9seau/2", QString::fromLatin1("R\xe9seau/2")},
        {"a long word", QByteArray(30, 'N') + '|', QStringLiteral("NNNNNNNNNNNNNNNNNNNN...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ExtractFolders f;
        ConversionRequest r = request(Separator::Comma, f.bulkFile(QStringLiteral("bulk.csv"),
                                                                   commaFile(3).replace("BT000000002,MTN,",
                                                                                        "BT000000002," + c.word + ',')));
        r.workFile = f.work();
        r.archiveFolder = f.app;
        const auto before = f.snapshot();
        const ConversionResult result = convertBulkFile(r);
        ASSERT_FALSE(result);
        // Both values are substituted in one arg call, so the "%1" inside the per-cent case's word
        // is not filled with the path.
        EXPECT_EQ(result.refusal->text.toStdString(),
                  QStringLiteral("Line 3 of the file \"%1\" gives no voucher record that an extraction can read: its "
                                 "network word \"%2\" may not stand in a file name. Nothing was converted.")
                      .arg(r.bulkFile, c.shown)
                      .toStdString());
        EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
    }
}

// The file is built with and without trailing commas, then written with and without its last LF.
// The expected work file puts a CR LF before each record with "BT" dropped from its batch, an LF
// between records, and a closing CR LF.
TEST_F(Conversion, ALastRecordWithoutALineEndIsConvertedWhole)
{
    // Records with and without a trailing comma, the file ended with an LF
    // or not: the work file is the same, and the last PIN is whole.
    const auto vouchers = bulkfiles::vouchers(3, 17);
    for (const bool trailingComma : {true, false}) {
        QByteArray content = "Batch No.,Network,Denomination,Serial No.,PIN" + QByteArray(trailingComma ? "," : "")
                             + "\n";
        for (int i = 0; i < vouchers.size(); ++i)
            content += "BT000000000" + QByteArray::number(i + 1) + ",MTN,100.00," + vouchers[i].serial + ','
                       + vouchers[i].pin + (trailingComma ? "," : "") + '\n';
        QByteArray expected;
        for (int i = 0; i < vouchers.size(); ++i)
            expected += "\r\n000000000" + QByteArray::number(i + 1) + ",MTN,100.00," + vouchers[i].serial + ','
                        + vouchers[i].pin + (trailingComma ? "," : "") + (i + 1 < vouchers.size() ? "\n" : "");
        // The header's tail comes first: a comma only when the header had one, then its LF.
        expected = (trailingComma ? ",\n" : "\n") + expected + "\r\n";
        for (const bool lineEnd : {true, false}) {
            SCOPED_TRACE(std::string(trailingComma ? "trailing comma" : "no trailing comma")
                         + (lineEnd ? ", last LF" : ", no last LF"));
            ExtractFolders f;
            // chopped(1) removes the final LF, so the last PIN runs up to the file's end.
            ConversionRequest r = request(Separator::Comma, f.bulkFile(QStringLiteral("mtn.csv"),
                                                                       lineEnd ? content : content.chopped(1)));
            r.workFile = f.work();
            r.archiveFolder = f.app;
            ASSERT_TRUE(convertBulkFile(r));
            EXPECT_EQ(readBytes(f.work()), expected);

            PassRequest p;
            p.format = Format::Mtn;
            p.denomination = QStringLiteral("100");
            p.quantity = QStringLiteral("3");
            p.businessName = QStringLiteral("Acme");
            p.startText = QStringLiteral("0");
            p.driveRoot = f.drive;
            p.today = kWhen.date();
            // Extracting all three vouchers checks that the third, whose line had no end, still
            // gives its serial and its whole PIN.
            const PassResult result = extractFromWorkFile(p, f.work(), f.records());
            ASSERT_TRUE(result) << result.refusal->text.toStdString();
            EXPECT_TRUE(readBytes(result.outputPath)
                            .endsWith(vouchers[2].serial + vouchers[2].pin + "000000100DP\r\n"));
        }
    }
}

// The work file does not exist before the call. After the failed move it must not exist either,
// and the bulk file must stay where it was.
TEST_F(Conversion, ANewWorkFileIsRemovedAgainWhenTheConversionFails)
{
    const QString bulk = folders.bulkFile(QStringLiteral("bulk.txt"), "1\tBT0000000001\tMTN\t100\t" + kSerial + '\t'
                                                                          + kPin + "\r\n");
    // 250 'n' characters plus "_3.7.25_14.5.9.txt" give an archive name of 268 characters. The
    // refusal test expects the move to fail on that name.
    ConversionRequest r = request(Separator::Tab, bulk, QString(250, QLatin1Char('n')));
    ASSERT_FALSE(QFile::exists(folders.work()));
    ASSERT_FALSE(convertBulkFile(r));
    EXPECT_FALSE(QFile::exists(folders.work()));
    EXPECT_TRUE(QFile::exists(bulk));
}

} // namespace
