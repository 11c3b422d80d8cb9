// The extraction pass: the checks of an extract button, the records of the
// four networks from converted bulk files, the start value and quantity,
// the line rules of MTN and GLO, bad records, existing output files, and
// the "Direct" pass that converts first.
#include "BulkFiles.h"
#include "ExtractFolders.h"
#include "ExtractionPass.h"

#include <QFile>

#include <sys/stat.h>

using namespace extract;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// A fixed day keeps every name predictable: the extract folder is Extract-10.12.2026 and every end
// date is 10/12/2029.
const QDate kToday(2026, 12, 10);

// Work-file lines as the comma conversion leaves them.
QByteArray workLines(const QByteArray &network, const QByteArray &amount, const QList<bulkfiles::Voucher> &list)
{
    QByteArray lines;
    // Batch numbers count from 1. 1000000000 + i with its first digit cut gives ten digits, so 1
    // becomes "0000000001". Each line keeps the trailing comma and the CR LF that the conversion
    // leaves.
    int i = 1;
    for (const auto &v : list)
        lines += QByteArray::number(1000000000 + i++).mid(1) + ',' + network + ',' + amount + ',' + v.serial + ','
                 + v.pin + ",\r\n";
    return lines;
}

QList<QByteArray> lines(const QByteArray &bytes)
{
    // Splits delivered bytes into lines without their CR LF.
    QList<QByteArray> list = bytes.split('\n');
    // A file ending in LF leaves an empty last piece, which is no line.
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    for (QByteArray &line : list) {
        // Every delivered line must end in CR. The chop removes the last character whether or not
        // the check passes.
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return list;
}

class Pass : public ::testing::Test {
protected:
    // Builds a request with denomination 100, quantity 50 and start 0 unless others are given. The
    // lower-case name shows up proper-cased in output names, and the drive root is the fixture's
    // home folder.
    PassRequest request(Format format, const QString &quantity = QStringLiteral("50"),
                        const QString &start = QStringLiteral("0"))
    {
        PassRequest r;
        r.format = format;
        r.denomination = QStringLiteral("100");
        r.quantity = quantity;
        r.businessName = QStringLiteral("corner SHOP");
        r.startText = start;
        r.driveRoot = folders.drive;
        r.today = kToday;
        return r;
    }
    // Runs a pass on the fixture's work file and writes the record file into the application
    // folder.
    PassResult extract(const PassRequest &r) { return extractFromWorkFile(r, folders.work(), folders.records()); }
    ConversionRequest conversion(Separator separator, const QString &bulk)
    {
        // The bulk file is both the source and the moved file. The fixed time of 9:30:00 makes the
        // archive name corner SHOP_12.10.26_9.30.0 with the separator's extension.
        ConversionRequest c;
        c.separator = separator;
        c.bulkFile = c.movedFile = bulk;
        c.businessName = QStringLiteral("corner SHOP");
        c.workFile = folders.work();
        c.archiveFolder = folders.app;
        c.when = QDateTime(kToday, QTime(9, 30, 0));
        return c;
    }
    QString output(const QString &name) const { return folders.extractFolder(kToday) + QLatin1Char('/') + name; }

    // Gives each test fresh temporary folders, set as the application folder and drive root while
    // the test runs.
    ExtractFolders folders;
};

TEST_F(Pass, EachNetworkFromAConvertedBulkFile)
{
    struct Case {
        Format format;
        Separator separator;
        QByteArray network;
        int pinLength;
        const char *file;
    } cases[] = {
        {Format::Mtn, Separator::Comma, "MTN", 17, "Corner Shop_MTN100_50PCS.txt"},
        {Format::Airtel, Separator::Tab, "AIRTEL", 16, "Corner Shop_AIRTEL100_50PCS.txt"},
        {Format::Glo, Separator::Comma, "GLO", 15, "Corner Shop_GLO100_50PCS.txt"},
        {Format::NineMobile, Separator::Tab, "9MOBILE", 15, "Corner Shop_9MOBILE100_50PCS.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Sixty vouchers are more than the 50 asked for. PINs two digits longer than the format
        // needs show that records take only the leading digits.
        const auto vouchers = bulkfiles::vouchers(60, c.pinLength + 2);
        const QByteArray content = c.separator == Separator::Comma ? bulkfiles::csvFile(c.network, "100.00", vouchers)
                                                                   : bulkfiles::txtFile(c.network, "100.00", vouchers);
        const QString bulk = folders.bulkFile(QStringLiteral("bulk.dat"), content);
        ASSERT_TRUE(convertBulkFile(conversion(c.separator, bulk)));
        // The fixed conversion time gives every case's archive the same name, so the archive is
        // removed before the next case converts.
        QFile::remove(folders.inApp(archiveName(QStringLiteral("corner SHOP"), QDateTime(kToday, QTime(9, 30, 0)),
                                                c.separator)));

        const PassResult result = extract(request(c.format));
        ASSERT_TRUE(result) << result.refusal->text.toStdString();
        EXPECT_EQ(result.written, 50);
        EXPECT_EQ(result.outputPath, output(QString::fromLatin1(c.file)));
        const QByteArray delivered = readBytes(result.outputPath);
        // After a pass the record file holds exactly the delivered bytes, and the work file is
        // gone.
        EXPECT_EQ(readBytes(folders.records()), delivered);
        EXPECT_FALSE(QFile::exists(folders.work()));
        const QList<QByteArray> records = lines(delivered);
        ASSERT_EQ(records.size(), 50);
        const auto &v1 = vouchers[0];
        const auto &v50 = vouchers[49];
        switch (c.format) {
        case Format::Mtn:
            EXPECT_EQ(records[0], v1.serial + v1.pin.left(17) + "000000100DP");
            EXPECT_EQ(records[49], v50.serial + v50.pin.left(17) + "000000100DP");
            EXPECT_EQ(result.lastLine, 50);
            break;
        case Format::Airtel:
            EXPECT_EQ(records[0], v1.pin.left(16) + ',' + v1.serial + ",0000100,00000,10/12/2029");
            EXPECT_EQ(records[49], v50.pin.left(16) + ',' + v50.serial + ",0000100,00000,10/12/2029");
            EXPECT_EQ(result.lastLine, 50);
            break;
        case Format::Glo:
            EXPECT_EQ(records[0], "PELNOS2.scratch1.create,end_date=\"10/12/2029\",pin=\"" + v1.pin.mid(10, 5)
                                      + "\",scnum=\"" + v1.pin.left(10) + "\",senum=\"" + v1.serial
                                      + "\",SCRPREF=\"100\",SUSP_F=\"0\";");
            // Every physical line counts: two lines before the first record,
            // and one between records.
            EXPECT_EQ(result.lastLine, 101);
            break;
        case Format::NineMobile:
            EXPECT_EQ(records[49], v50.pin.left(15) + ',' + v50.serial + ",0000000100,00000,10/12/2029");
            EXPECT_EQ(result.lastLine, 50);
            break;
        }
    }
    // All four outputs share one dated folder; their names differ only in the network word.
    EXPECT_EQ(QDir(folders.extractFolder(kToday)).entryList(QDir::Files).size(), 4);
}

TEST_F(Pass, TheStartLineCountsAndAtMostTheQuantityIsWritten)
{
    // The work file holds one record a line, so record n is line n.
    const auto vouchers = bulkfiles::vouchers(100, 17);
    struct Case {
        const char *start;
        const char *quantity;
        bool complete;
        qint64 firstVoucher; // 1-based
        qint64 lastLine;
    } cases[] = {
        {"0", "100", true, 1, 100},    {"1", "100", true, 1, 100},    {"2", "100", false, 0, 0},
        {"51", "50", true, 51, 100},   {"52", "50", false, 0, 0},     {"5", "10", true, 5, 14},
        {" 7 ", "10", true, 7, 16},    {"101", "10", false, 0, 0},    {"999999999", "10", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.quantity);
        // A successful pass removes the work file, so it is written again for each case.
        writeBytes(folders.work(), workLines("MTN", "100.00", vouchers));
        // Every case has the same output name and an existing output is never replaced, so the
        // folder is cleared first.
        QDir(folders.extractFolder(kToday)).removeRecursively();
        const PassResult result = extract(request(Format::Mtn, QString::fromLatin1(c.quantity),
                                                  QString::fromLatin1(c.start)));
        if (!c.complete) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.refusal->text, QStringLiteral(" Incomplete Pin file! "));
            EXPECT_EQ(result.refusal->icon, svc::Icon::Exclamation);
            EXPECT_EQ(result.refusal->title, QStringLiteral("Pelno Cardmill"));
            // A refused pass keeps the work file and makes no extract folder.
            EXPECT_TRUE(QFile::exists(folders.work()));
            EXPECT_FALSE(QFile::exists(folders.extractFolder(kToday)));
            continue;
        }
        ASSERT_TRUE(result) << result.refusal->text.toStdString();
        EXPECT_EQ(result.written, leadingNumber(QString::fromLatin1(c.quantity)));
        EXPECT_EQ(result.lastLine, c.lastLine);
        const QList<QByteArray> records = lines(readBytes(result.outputPath));
        ASSERT_EQ(records.size(), result.written);
        EXPECT_TRUE(records[0].startsWith(vouchers[c.firstVoucher - 1].serial));
        // Record positions equal voucher numbers here, so the last record carries the serial of
        // voucher lastLine.
        EXPECT_TRUE(records.last().startsWith(vouchers[c.lastLine - 1].serial));
    }
}

// The next start value is one past the last line written: 57 gives 58.
TEST_F(Pass, SuccessMessageNamesTheNextStartValue)
{
    PassResult result;
    result.written = 50;
    result.lastLine = 57;
    EXPECT_EQ(successMessage(result), QStringLiteral("50 Pins extracted successfully.\n\nThe last line written is "
                                                     "line 57; the next start value is 58."));
}

TEST_F(Pass, MtnCountsLongLinesAndGloCountsEveryLine)
{
    const auto v = bulkfiles::vouchers(3, 17);
    const QByteArray recs = workLines("GLO", "100.00", v);
    const QList<QByteArray> r = lines(recs);
    const QByteArray trailing46 = "0000000009,GLO,100.00,1,12345678901234567890  "; // 46 with its blanks
    ASSERT_EQ(trailing46.size(), 46);
    // The physical lines are: 1 "short", 2 record 1, 3 empty, 4 a 46-character line ending in
    // blanks, 5 record 2, 6 "x", 7 record 3.
    const QByteArray file = "short\r\n" + r[0] + "\r\n\r\n" + trailing46 + "\r\n" + r[1] + "\r\nx\r\n" + r[2] + "\r\n";
    struct Case {
        Format format;
        const char *start;
        const char *quantity;
        QList<int> vouchers; // empty: incomplete
        qint64 lastLine;
    } cases[] = {
        // MTN positions: record 1 is 1, the 46-character line 2, record 2 is 3, record 3 is 4.
        {Format::Airtel, "2", "2", {2, 3}, 4},
        {Format::Airtel, "3", "2", {2, 3}, 4},
        {Format::Airtel, "4", "1", {3}, 4},
        // GLO positions are the physical lines: records at 2, 5 and 7.
        {Format::Glo, "2", "2", {1, 2}, 5},
        {Format::Glo, "3", "2", {2, 3}, 7},
        // Lines 6 and 7 would cover two, but only one of them is a record.
        {Format::Glo, "6", "2", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format).toStdString()) + " from " + c.start);
        writeBytes(folders.work(), file);
        QDir(folders.extractFolder(kToday)).removeRecursively();
        const PassResult result = extract(request(c.format, QString::fromLatin1(c.quantity),
                                                  QString::fromLatin1(c.start)));
        if (c.vouchers.isEmpty()) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.refusal->text, incompleteMessage());
            continue;
        }
        ASSERT_TRUE(result) << result.refusal->text.toStdString();
        EXPECT_EQ(result.lastLine, c.lastLine);
        const QByteArray out = readBytes(result.outputPath);
        const QList<QByteArray> records = lines(out);
        ASSERT_EQ(records.size(), c.vouchers.size());
        for (int i = 0; i < c.vouchers.size(); ++i)
            EXPECT_TRUE(records[i].contains(v[c.vouchers[i] - 1].serial)) << i;
    }
}

TEST_F(Pass, ALineOf45CharactersIsARecordAndOneOf44IsNot)
{
    // Both lines carry blanks around them: tabs around the 44-character one and spaces before the
    // 45-character one.
    const QByteArray l45 = "1,MTN,100,S,123456789012345678901234567890123"; // 45
    const QByteArray l44 = "1,MTN,100,T,12345678901234567890123456789012";  // 44
    ASSERT_EQ(l45.size(), 45);
    ASSERT_EQ(l44.size(), 44);
    writeBytes(folders.work(), "\t" + l44 + "\t\r\n  " + l45 + "\r\n");
    const PassResult result = extract(request(Format::Mtn, QStringLiteral("10"), QStringLiteral("0")));
    // One record only: the quantity is not met.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.refusal->text, incompleteMessage());
    writeBytes(folders.work(), "\t" + l44 + "\t\r\n  " + l45 + "\r\n");
    PassRequest one = request(Format::Mtn, QStringLiteral("1"));
    // With quantity 1 only the 45-character line is written, its PIN cut to 17 digits. This shows
    // the tab-wrapped 44-character line before it is not taken as a record.
    const PassResult single = extract(one);
    ASSERT_TRUE(single) << single.refusal->text.toStdString();
    EXPECT_EQ(lines(readBytes(single.outputPath)), QList<QByteArray>{"S12345678901234567000000100DP"});
}

TEST_F(Pass, BadInputGivesAMessageAndLeavesEveryFileAsItWas)
{
    const auto good = bulkfiles::vouchers(20, 17);
    const QByteArray goodLines = workLines("MTN", "100.00", good);
    struct Case {
        const char *what;
        QByteArray work; // empty: no work file
        const char *start;
        const char *quantity;
        const char *message;
    } cases[] = {
        {"no work file", QByteArray(), "0", "10", "Cannot Extract. No file found."},
        {"a start number past the data", goodLines, "21", "1", " Incomplete Pin file! "},
        {"a short PIN", goodLines + "0000000021,MTN,100.00,1234567890123456,1234567890123456,\r\n", "12", "10",
         "Line 21 of the work file holds a PIN of 16 characters; MTN records need 17"},
        {"the PIN moved to field 5 by a CR LF comma file", "\r\n0001,MTN,100.00,1234567890123456,,12345678901234567\r\n",
         "0", "1",
         "Line 2 of the work file has an empty PIN field, as the comma conversion leaves every record of a bulk file "
         "whose lines end with CR LF"},
        {"an amount with kobo", "0000000001,MTN,100.50,1234567890123456,12345678901234567,\r\n" + goodLines, "0", "10",
         "Line 1 of the work file holds the amount \"100.50\", which is not a whole number of naira"},
        {"another denomination", goodLines.left(goodLines.indexOf('\n') + 1)
                                     + "0000000002,MTN,200.00,1234567890123456,12345678901234567,\r\n" + goodLines,
         "0", "10", "Line 2 of the work file holds a voucher of 200, not of the denomination 100 chosen"},
        {"fewer than five fields", "This line is long enough to be a record but has no commas at all\r\n", "0", "1",
         "Line 1 of the work file has fewer than five comma-separated fields"},
        {"a 10 MB line", QByteArray(10 * 1024 * 1024, 'A') + "\r\n" + goodLines, "0", "10",
         "Line 1 of the work file has fewer than five comma-separated fields"},
        {"a network word with /", "1,MT/N,100.00,1234567890123456,12345678901234567\r\n", "0", "1",
         "names the network \"MT/N\", which may not stand in a file name"},
        {"random bytes", QByteArray("\x01\x9c\0\xff\r\n\x7f", 7), "0", "1", "NUL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folders so that its snapshot holds only its own files.
        ExtractFolders f;
        if (!c.work.isEmpty())
            writeBytes(f.work(), c.work);
        // A record file from an earlier pass must also come through a refusal unchanged.
        writeBytes(f.records(), "records of the pass before\r\n");
        const auto before = f.snapshot();
        PassRequest r = request(Format::Mtn, QString::fromLatin1(c.quantity), QString::fromLatin1(c.start));
        // request() points at the fixture's drive, so the case's own drive is set here.
        r.driveRoot = f.drive;
        const PassResult result = extractFromWorkFile(r, f.work(), f.records());
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.refusal->text.contains(QString::fromLatin1(c.message))) << result.refusal->text.toStdString();
        // Equal snapshots mean no file or folder was made, changed or removed, including the
        // extract folder.
        EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
    }
}

TEST_F(Pass, ABadRecordIsNeverSkippedButALineBeforeTheStartIsNotRead)
{
    const auto good = bulkfiles::vouchers(12, 17);
    const QByteArray bad = "0000000000,MTN,100.00,1234567890123456,SHORT,\r\n";
    writeBytes(folders.work(), bad + workLines("MTN", "100.00", good));
    const PassResult refused = extract(request(Format::Mtn, QStringLiteral("10"), QStringLiteral("1")));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.refusal->text.startsWith(QStringLiteral("Line 1 ")));
    const PassResult result = extract(request(Format::Mtn, QStringLiteral("10"), QStringLiteral("2")));
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    EXPECT_EQ(result.lastLine, 11);
}

TEST_F(Pass, AnExistingOutputFileIsNeverReplaced)
{
    const auto vouchers = bulkfiles::vouchers(10, 17);
    for (Format format : {Format::Mtn, Format::Airtel, Format::Glo, Format::NineMobile}) {
        SCOPED_TRACE(formatName(format).toStdString());
        ExtractFolders f;
        // The data says MTN and 100 whichever button is used, so every format aims at the same
        // existing name, Corner Shop_MTN100_10PCS.txt.
        writeBytes(f.work(), workLines("MTN", "100", vouchers));
        const QString existing = f.extractFolder(kToday) + QStringLiteral("/Corner Shop_MTN100_10PCS.txt");
        writeBytes(existing, "PINs handed out this morning\r\n");
        const auto before = f.snapshot();
        PassRequest r = request(format, QStringLiteral("10"));
        r.driveRoot = f.drive;
        const PassResult result = extractFromWorkFile(r, f.work(), f.records());
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.refusal->text.contains(QStringLiteral("never replaced")));
        EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
    }
}

TEST_F(Pass, EveryPassStartsWithAnEmptyRecordFile)
{
    // Old contents must not carry over into the new record file.
    writeBytes(folders.records(), "old record\r\nanother\r\n");
    writeBytes(folders.work(), workLines("MTN", "100.00", bulkfiles::vouchers(10, 17)));
    // An Airtel pass over MTN data still runs, and the output name takes MTN from the data.
    const PassResult result = extract(request(Format::Airtel, QStringLiteral("10")));
    ASSERT_TRUE(result);
    const QByteArray records = readBytes(folders.records());
    EXPECT_FALSE(records.contains("old record"));
    EXPECT_EQ(lines(records).size(), 10);
    EXPECT_EQ(records, readBytes(result.outputPath));
    // No temporary file is left beside the delivered one.
    EXPECT_EQ(QDir(folders.extractFolder(kToday)).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Corner Shop_MTN100_10PCS.txt")});
}

TEST_F(Pass, DeliveredFilesHaveTheModeOfAnyNewFile)
{
    // Under each umask the voucher file, the record file and the archived
    // bulk file get the mode a file the user makes gets: 0666 less the umask.
    struct RestoreUmask {
        // umask returns the mask it replaces, so the saved value is put back when the test ends,
        // whatever the cases set.
        mode_t saved = ::umask(022);
        ~RestoreUmask() { ::umask(saved); }
    } restore;
    // For 027 the expected mode is 0666 & ~027 = 0640, so others get no read bit; 022 and 002
    // leave that bit.
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(002)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        ExtractFolders f;
        const QString made = f.inApp(QStringLiteral("made by the user.txt"));
        writeBytes(made, "x");
        const QFile::Permissions usual = QFile::permissions(made);
        // Others may read only when the mask lacks the 04 bit. The file written just before, under
        // the same mask, is the mode every delivered file is compared with.
        ASSERT_EQ(usual & QFile::ReadOther, (mask & 04) ? QFile::Permissions() : QFile::ReadOther);

        writeBytes(f.work(), workLines("MTN", "100.00", bulkfiles::vouchers(10, 17)));
        PassRequest r = request(Format::Mtn, QStringLiteral("10"));
        r.driveRoot = f.drive;
        const PassResult fromWork = extractFromWorkFile(r, f.work(), f.records());
        ASSERT_TRUE(fromWork) << fromWork.refusal->text.toStdString();
        EXPECT_EQ(QFile::permissions(fromWork.outputPath), usual);
        EXPECT_EQ(QFile::permissions(f.records()), usual);

        ConversionRequest c = conversion(Separator::Comma, f.bulkFile(QStringLiteral("mtn.csv"),
                                                                      bulkfiles::csvFile("MTN", "100.00",
                                                                                         bulkfiles::vouchers(10, 17))));
        // The work file and archive go into this case's folders, not the fixture's.
        c.workFile = f.work();
        c.archiveFolder = f.app;
        // A second name gives a new output name, so the file from the first pass does not refuse
        // this one.
        r.businessName = QStringLiteral("Second Shop");
        const PassResult direct = extractFresh(c, r, f.records());
        ASSERT_TRUE(direct) << direct.refusal->text.toStdString();
        EXPECT_EQ(QFile::permissions(direct.outputPath), usual);
        EXPECT_EQ(QFile::permissions(direct.archivePath), usual);
        EXPECT_EQ(QFile::permissions(f.records()), usual);
    }
}

TEST_F(Pass, TheExtractFolderIsMadeOneLevelBelowTheRootAndReused)
{
    writeBytes(folders.work(), workLines("MTN", "100.00", bulkfiles::vouchers(10, 17)));
    // A second pass on the same day with another name adds a file to the same folder instead of
    // making a new folder.
    ASSERT_TRUE(extract(request(Format::Mtn, QStringLiteral("10"))));
    writeBytes(folders.work(), workLines("MTN", "100.00", bulkfiles::vouchers(10, 17)));
    PassRequest other = request(Format::Mtn, QStringLiteral("10"));
    other.businessName = QStringLiteral("Second Shop");
    ASSERT_TRUE(extract(other));
    EXPECT_EQ(QDir(folders.drive).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Extract-10.12.2026")});
    EXPECT_EQ(QDir(folders.extractFolder(kToday)).entryList(QDir::Files).size(), 2);

    PassRequest lost = request(Format::Mtn, QStringLiteral("10"));
    // A root that does not exist is refused, not made.
    lost.driveRoot = folders.drive + QStringLiteral("/missing");
    writeBytes(folders.work(), workLines("MTN", "100.00", bulkfiles::vouchers(10, 17)));
    const PassResult refused = extract(lost);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.refusal->text.contains(QStringLiteral("does not exist")));
}

TEST_F(Pass, DirectConvertsFirstAndExtractsFromTheNewWorkFile)
{
    // A stale work file shows that the direct pass replaces it with the new conversion's output.
    writeBytes(folders.work(), "lines of an earlier conversion\r\n");
    const auto vouchers = bulkfiles::vouchers(60, 17);
    const QString bulk = folders.bulkFile(QStringLiteral("mtn.csv"), bulkfiles::csvFile("MTN", "100.00", vouchers));
    const ConversionRequest c = conversion(Separator::Comma, bulk);
    const PassResult result = extractFresh(c, request(Format::Mtn), folders.records());
    ASSERT_TRUE(result) << result.refusal->text.toStdString();
    EXPECT_EQ(result.written, 50);
    EXPECT_EQ(result.outputPath, output(QStringLiteral("Corner Shop_MTN100_50PCS.txt")));
    // The archive keeps the name as typed, with unpadded date parts and the month first.
    EXPECT_EQ(result.archivePath, folders.inApp(QStringLiteral("corner SHOP_12.10.26_9.30.0.csv")));
    // The bulk file moves into the archive, and the work file is removed after the pass.
    EXPECT_FALSE(QFile::exists(bulk));
    EXPECT_TRUE(QFile::exists(result.archivePath));
    EXPECT_FALSE(QFile::exists(folders.work()));
    // The PIN is exactly 17 digits here, so the record takes it whole.
    EXPECT_EQ(lines(readBytes(result.outputPath)).first(), vouchers[0].serial + vouchers[0].pin + "000000100DP");
    // Only the archived bulk file and the record file are left in the application folder.
    EXPECT_EQ(QDir(folders.app).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("corner SHOP_12.10.26_9.30.0.csv"), QStringLiteral("mPins.txt")}));
}

TEST_F(Pass, ADirectPassThatFailsLeavesEveryFileAsItWas)
{
    const auto vouchers = bulkfiles::vouchers(20, 17);
    // Some faults lie in the bulk file and some in the request. Either way the bulk file, the
    // earlier work file and the extract folder must stay as they were.
    struct Case {
        const char *what;
        QByteArray bulk;
        const char *denomination;
        const char *quantity;
        bool outputExists;
        const char *message;
    } cases[] = {
        {"too few records", bulkfiles::csvFile("MTN", "100.00", vouchers), "100", "50", false,
         " Incomplete Pin file! "},
        {"another denomination", bulkfiles::csvFile("MTN", "100.00", vouchers), "200", "10", false,
         "not of the denomination 200"},
        {"the output exists", bulkfiles::csvFile("MTN", "100.00", vouchers), "100", "10", true, "never replaced"},
        {"an empty file", QByteArray(), "100", "10", false, "holds four commas"},
        {"a CR LF comma file", "BT01,MTN,100.00,1234567890123456,12345678901234567,\r\n", "100", "1", false,
         "The file ends its lines with CR LF."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExtractFolders f;
        writeBytes(f.work(), "lines of an earlier conversion\r\n");
        const QString bulk = f.bulkFile(QStringLiteral("mtn.csv"), c.bulk);
        // The output name for Corner Shop, MTN, 100 and 10 is made to exist beforehand.
        if (c.outputExists)
            writeBytes(f.extractFolder(kToday) + QStringLiteral("/Corner Shop_MTN100_10PCS.txt"), "handed out\r\n");
        ConversionRequest conv = conversion(Separator::Comma, bulk);
        conv.workFile = f.work();
        conv.archiveFolder = f.app;
        PassRequest r = request(Format::Mtn, QString::fromLatin1(c.quantity));
        r.denomination = QString::fromLatin1(c.denomination);
        r.driveRoot = f.drive;
        // The snapshot is taken after the bulk file and any output are in place, so the pass
        // itself must change nothing.
        const auto before = f.snapshot();
        const PassResult result = extractFresh(conv, r, f.records());
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.refusal->text.contains(QString::fromLatin1(c.message))) << result.refusal->text.toStdString();
        EXPECT_EQ(f.snapshot(), before) << snapshotDifference(before, f.snapshot());
    }
}

TEST_F(Pass, TheChecksOfAnExtractButtonInTheirOrder)
{
    PassEntries ok;
    // The placeholder path stays in place. Only a direct pass checks the path, and there the
    // placeholder counts as no file chosen.
    ok.pathText = kPathPlaceholder;
    ok.selectedNetwork = QStringLiteral("MTN");
    ok.denomination = QStringLiteral("100");
    ok.quantity = QStringLiteral("50");
    ok.businessName = QStringLiteral("Shop");
    ok.startText = QStringLiteral("0");
    // With every entry filled, checkPassEntries returns no refusal.
    EXPECT_FALSE(checkPassEntries(Format::Mtn, ok));

    // Several cases also break a later entry, showing that the earlier check is the one reported.
    // A missing network wins over a missing denomination, an empty denomination over an empty
    // quantity, and so on down the list.
    struct Case {
        const char *what;
        Format format;
        std::function<void(PassEntries &)> set;
        const char *message;
        AfterNotice after;
    } cases[] = {
        {"direct without a file", Format::Glo, [](PassEntries &e) { e.fresh = true; }, "Select Bulk PIN file.",
         AfterNotice::FocusCsvPicker},
        {"direct with blanks", Format::Glo,
         [](PassEntries &e) {
             e.fresh = true;
             e.pathText = QStringLiteral("   ");
             e.denomination.clear();
         },
         "Select Bulk PIN file.", AfterNotice::FocusCsvPicker},
        {"no network", Format::Airtel,
         [](PassEntries &e) {
             e.networkChosen = false;
             e.denomination.clear();
         },
         "Select Network for which PIN is to be Loaded.", AfterNotice::Nothing},
        {"no denomination", Format::Airtel,
         [](PassEntries &e) {
             e.denomination.clear();
             e.quantity.clear();
         },
         "Select PIN denomination", AfterNotice::FocusDenomination},
        {"no quantity", Format::Airtel,
         [](PassEntries &e) {
             e.quantity.clear();
             e.businessName.clear();
         },
         "Select quantity of PIN", AfterNotice::FocusQuantity},
        {"no business name", Format::Airtel,
         [](PassEntries &e) {
             e.businessName.clear();
             e.startText = QStringLiteral("Start");
         },
         "Enter Index No. for PIN", AfterNotice::FocusBusinessName},
        {"start not typed", Format::Airtel, [](PassEntries &e) { e.startText = QStringLiteral("Start"); },
         "Enter Start value for PIN Extraction", AfterNotice::FocusStart},
        {"start emptied", Format::Airtel, [](PassEntries &e) { e.startText.clear(); },
         "Enter Start value for PIN Extraction", AfterNotice::FocusStart},
        {"start not a number", Format::Airtel, [](PassEntries &e) { e.startText = QStringLiteral("12a"); },
         "Enter Start value for PIN Extraction", AfterNotice::FocusStart},
        {"a name with /", Format::Airtel, [](PassEntries &e) { e.businessName = QStringLiteral("A/B"); },
         "The business name", AfterNotice::FocusBusinessName},
        {"MTN with another network chosen", Format::Mtn,
         [](PassEntries &e) { e.selectedNetwork = QStringLiteral("GLO"); }, "Select MTN", AfterNotice::FocusMtnOption},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PassEntries e = ok;
        // Each case starts from the valid entries and changes only what its lambda sets.
        c.set(e);
        const auto refusal = checkPassEntries(c.format, e);
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->text.startsWith(QString::fromLatin1(c.message))) << refusal->text.toStdString();
        // These refusals carry the title Cardmill, unlike the incomplete-file refusal, which
        // carries Pelno Cardmill.
        EXPECT_EQ(refusal->title, QStringLiteral("Cardmill"));
        EXPECT_EQ(refusal->icon, svc::Icon::Exclamation);
        EXPECT_EQ(refusal->after, c.after);
    }
    // The other buttons ignore the chosen network.
    PassEntries glo = ok;
    glo.selectedNetwork = QStringLiteral("GLO");
    EXPECT_FALSE(checkPassEntries(Format::Airtel, glo));
}

} // namespace
