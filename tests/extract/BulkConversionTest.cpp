// Reading the tool's files and converting bulk files into the work file:
// line ends, the worked examples byte for byte, the archive move, and the
// refusals that leave every file as it was.
#include "BulkConversion.h"
#include "BulkFiles.h"
#include "ExtractFolders.h"
#include "LineReader.h"

#include <QFile>
#include <QRandomGenerator>

using namespace extract;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

const QDateTime kWhen(QDate(2025, 3, 7), QTime(14, 5, 9));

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

class Conversion : public ::testing::Test {
protected:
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
    int n = 0;
    for (const Case &c : cases) {
        const QString path = folders.inBulk(QStringLiteral("lines%1.txt").arg(n++));
        writeBytes(path, c.bytes);
        EXPECT_EQ(readLines(path, c.lineFeed), c.lines) << c.bytes.toStdString();
    }
}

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
    EXPECT_TRUE(textFileProblem(folders.inBulk(QStringLiteral("missing.csv"))).contains(QStringLiteral("not found")));
}

TEST_F(Conversion, TheTabWorkedExampleByteForByte)
{
    const QString bulk = folders.bulkFile(QStringLiteral("net.txt"),
                                          "Header\tline\r\n2\tBT0000000001\tMTN\t100\tSER\tPIN\r\n");
    const ConversionResult result = convertBulkFile(request(Separator::Tab, bulk));
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(readBytes(folders.work()), QByteArray("2,PELNO\r\n01,MTN,100,SER,PIN\r\n"));
    EXPECT_FALSE(QFile::exists(bulk));
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.txt")));
    EXPECT_EQ(readBytes(result.archivePath), QByteArray("Header\tline\r\n2\tBT0000000001\tMTN\t100\tSER\tPIN\r\n"));
}

TEST_F(Conversion, TheCommaWorkedExampleByteForByte)
{
    const QByteArray content = "Batch No.,Network,Denomination,Serial No.,PIN,\r\nBT0001,MTN,100.00,SER,PIN,\r\n";
    const QString bulk = folders.bulkFile(QStringLiteral("net.csv"), content);
    const ConversionResult result = convertBulkFile(request(Separator::Comma, bulk));
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    EXPECT_EQ(result.lines, 2);
    // The header leaves one empty line; the record an empty line and itself.
    EXPECT_EQ(readBytes(folders.work()), QByteArray("\r\n\r\n0001,MTN,100.00,SER,,PIN\r\n"));
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.csv")));
    EXPECT_EQ(readBytes(result.archivePath), content);
    EXPECT_FALSE(QFile::exists(bulk));
}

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

TEST_F(Conversion, ConversionsAppendOneAfterAnother)
{
    writeBytes(folders.work(), "earlier\r\n");
    const QString first = folders.bulkFile(QStringLiteral("a.txt"), "1\tBT0000000001\tX\tY\tZ\r\n");
    const QString second = folders.bulkFile(QStringLiteral("b.txt"), "1\tBT0000000002\tX\tY\tW\r\n");
    ConversionRequest r = request(Separator::Tab, first);
    ASSERT_TRUE(convertBulkFile(r));
    r = request(Separator::Tab, second);
    r.when = kWhen.addSecs(1);
    ASSERT_TRUE(convertBulkFile(r));
    EXPECT_EQ(readBytes(folders.work()), QByteArray("earlier\r\n1,PELNO\r\n01,X,Y,Z\r\n1,PELNO\r\n02,X,Y,W\r\n"));
    EXPECT_TRUE(QFile::exists(folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.txt"))));
    EXPECT_TRUE(QFile::exists(folders.inApp(QStringLiteral("Acme_3.7.25_14.5.10.txt"))));
}

TEST_F(Conversion, LinesWithoutAFourthSeparatorAreSkippedButCounted)
{
    // Line 3 holds the record: its ten characters start after "3," whatever
    // the lines before it were.
    const QString bulk = folders.bulkFile(QStringLiteral("gaps.txt"), "no tabs here\r\n\r\n3\tBT0000000003\tMTN\t100\tS\tP\r\n"
                                                                      "a\tb\tc\r\n");
    const ConversionResult result = convertBulkFile(request(Separator::Tab, bulk));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(readBytes(folders.work()), QByteArray("3,PELNO\r\n03,MTN,100,S,P\r\n"));
}

TEST_F(Conversion, TheFileOfOnePickerConvertsByTheRuleOfTheButtonPressed)
{
    const QString bulk = folders.bulkFile(QStringLiteral("tabs.csv"), "2\tBT0000000001\tMTN\t100\tSER\tPIN\r\n");
    const ConversionResult result = convertBulkFile(request(Separator::Tab, bulk));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("Acme_3.7.25_14.5.9.txt")));
}

struct Refusal {
    const char *what;
    Separator separator;
    std::function<void(ExtractFolders &, ConversionRequest &)> set;
    const char *message;
};

TEST_F(Conversion, RefusalsLeaveEveryFileAsItWas)
{
    QByteArray random(8192, '\0');
    QRandomGenerator generator(20260101);
    for (char &c : random)
        c = char(generator.bounded(256));
    ASSERT_TRUE(random.contains('\0'));
    const QByteArray tenMegabytes(10 * 1024 * 1024, 'A');

    auto withFile = [](const QByteArray &content) {
        return [content](ExtractFolders &f, ConversionRequest &r) {
            writeBytes(r.bulkFile, content);
            Q_UNUSED(f);
        };
    };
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
             r.bulkFile = r.movedFile = f.work();
         },
         "into itself"},
        {"the move fails", Separator::Tab,
         [](ExtractFolders &, ConversionRequest &r) { r.businessName = QString(250, QLatin1Char('n')); },
         "could not be moved"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        ExtractFolders f;
        writeBytes(f.work(), "earlier line\r\n");
        ConversionRequest r;
        r.separator = c.separator;
        r.bulkFile = r.movedFile = f.bulkFile(QStringLiteral("bulk.csv"), "1\tBT01\tX\tY\tZ\r\n");
        r.businessName = QStringLiteral("Acme");
        r.workFile = f.work();
        r.archiveFolder = f.app;
        r.when = kWhen;
        c.set(f, r);
        const auto before = f.snapshot();
        const ConversionResult result = convertBulkFile(r);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.refusal->text.contains(QString::fromLatin1(c.message))) << result.refusal->text.toStdString();
        EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
    }
}

TEST_F(Conversion, ANewWorkFileIsRemovedAgainWhenTheConversionFails)
{
    const QString bulk = folders.bulkFile(QStringLiteral("bulk.txt"), "1\tBT01\tX\tY\tZ\r\n");
    ConversionRequest r = request(Separator::Tab, bulk, QString(250, QLatin1Char('n')));
    ASSERT_FALSE(QFile::exists(folders.work()));
    ASSERT_FALSE(convertBulkFile(r));
    EXPECT_FALSE(QFile::exists(folders.work()));
    EXPECT_TRUE(QFile::exists(bulk));
}

} // namespace
