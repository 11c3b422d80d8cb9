// One load pass against a real database: the slots of the three voucher
// tables, the numbers and status words, the "Older" marking, and that a pass
// is all or nothing (refused writes, empty or hostile files, a killed load).
#include "LoadJob.h"
#include "PinFiles.h"
#include "TestSupport.h"

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using loading::Pass;
using loading::PassRequest;
using loading::PassResult;
using loading::Variant;
using testing_support::TempAppFolder;

namespace {

// Latin-1 here, because test texts and file bytes are single-byte.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Each test gets its own temporary application folder with its database, so loads of different
// tests never meet.
class LoadPass : public ::testing::Test {
protected:
    // Writes count generated records for the code, numbered from first, with the given amount,
    // always to pins.txt in the folder.
    QString file(const QString &code, qint64 count, const QByteArray &amount = "100", qint64 first = 1)
    {
        const QString path = folder.file(QStringLiteral("pins.txt"));
        pinfiles::writeFile(path, pinfiles::records(code, count, amount, first));
        return path;
    }

    // By default a full pass of the all-digits variant under batch B7.
    PassResult load(const QString &code, const QString &path, const QString &batch = S("B7"),
                    Variant variant = Variant::AllDigits, Pass pass = Pass::All, qint64 from = 1, qint64 to = 1)
    {
        return loadInto(folder, code, path, batch, variant, pass, from, to);
    }

    // Static, so it can load into a folder other than the fixture's; the fixed start time makes
    // ldate and ltime predictable, and a reader that cannot open the file fails the test with its
    // error.
    static PassResult loadInto(const TempAppFolder &target, const QString &code, const QString &path,
                               const QString &batch, Variant variant, Pass pass, qint64 from, qint64 to)
    {
        auto connection = target.connect();
        loading::PinFileReader reader;
        QString error;
        EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
        PassRequest request;
        request.variant = variant;
        request.pass = pass;
        request.network = code;
        request.batch = batch;
        request.from = from;
        request.to = to;
        request.loader = S("Admin");
        request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
        return loading::runLoadPass(*connection, reader, request);
    }

    // counta of every slot of every row, in row order; 0 for a free slot.
    QList<QList<qint64>> slotNumbers(const QString &table, int perRow)
    {
        QString columns = S("counta");
        for (int k = 1; k < perRow; ++k)
            columns += QStringLiteral(",counta%1").arg(k);
        const auto result = folder.connect()->query(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, table));
        QList<QList<qint64>> rows;
        for (const auto &row : result.rows) {
            QList<qint64> values;
            for (const QVariant &v : row)
                values << v.toLongLong();
            rows << values;
        }
        return rows;
    }

    qint64 count(const QString &sql, const db::Params &params = {})
    {
        return folder.scalar(sql, params).toLongLong();
    }

    // The row total of the three voucher tables, used to show that a failed or killed pass added
    // nothing.
    qint64 rowsOfAllTables()
    {
        return count(S("SELECT (SELECT count(*) FROM LoadedPin) + (SELECT count(*) FROM LoadedPin_Suppl)"
                       " + (SELECT count(*) FROM LoadedPin_Suppl_2)"));
    }

    TempAppFolder folder;
};

using Rows = QList<QList<qint64>>;

TEST_F(LoadPass, SevenVouchersFillTheSlotsOfAllThreeTables)
{
    // Seven vouchers take ceil(7/2) = 4 rows in LoadedPin, ceil(7/3) = 3 in LoadedPin_Suppl and
    // ceil(7/4) = 2 in LoadedPin_Suppl_2, each with free slots at the end.
    const PassResult result = load(S("AIRTEL"), file(S("AIRTEL"), 7));
    ASSERT_EQ(result.status, PassResult::Status::Stored) << result.error.toStdString();
    EXPECT_EQ(result.stored, 7);
    EXPECT_EQ(result.accepted, 7);
    // lastDenom is the amount of the last accepted record.
    EXPECT_EQ(result.lastDenom, S("100"));
    EXPECT_EQ(slotNumbers(S("LoadedPin"), 2), (Rows{{1, 2}, {3, 4}, {5, 6}, {7, 0}}));
    EXPECT_EQ(slotNumbers(S("LoadedPin_Suppl"), 3), (Rows{{1, 2, 3}, {4, 5, 6}, {7, 0, 0}}));
    EXPECT_EQ(slotNumbers(S("LoadedPin_Suppl_2"), 4), (Rows{{1, 2, 3, 4}, {5, 6, 7, 0}}));

    auto c = folder.connect();
    db::Recordset rs;
    rs.open(S("SELECT * FROM LoadedPin ORDER BY id"), c);
    EXPECT_EQ(rs.text(S("tnetwork")), S("AIRTEL"));
    // indexrt holds the batch, and indexno is the batch and the voucher number joined by a hyphen.
    EXPECT_EQ(rs.text(S("indexrt")), S("B7"));
    EXPECT_EQ(rs.text(S("lstatus")), S("Latest"));
    EXPECT_EQ(rs.text(S("printedby")), S("Nil"));
    EXPECT_EQ(rs.text(S("RPrintedby")), S("Nil"));
    EXPECT_TRUE(rs.isNull(S("printedby1")));
    EXPECT_TRUE(rs.isNull(S("RPrintedby1")));
    EXPECT_EQ(rs.text(S("indexno")), S("B7-1"));
    EXPECT_EQ(rs.text(S("RPin")), S("0000-0000-0700-0001"));
    EXPECT_EQ(rs.text(S("serial")), S("000000000101"));
    EXPECT_EQ(rs.text(S("ldate")), S("12/12/2026"));
    // The time is written with a two-digit 12-hour clock and AM/PM, from the request's start time.
    EXPECT_EQ(rs.text(S("ltime")), S("02:05:09 PM"));
    EXPECT_EQ(rs.text(S("denom")), S("100"));
    EXPECT_EQ(rs.text(S("loadby")), S("Admin"));
    EXPECT_EQ(rs.text(S("pstatus")), S("Unused"));
    // The second slot uses the same column names with suffix 1.
    EXPECT_EQ(rs.text(S("indexno1")), S("B7-2"));
    EXPECT_EQ(rs.text(S("RPin1")), S("0000-0000-0700-0002"));
    EXPECT_EQ(rs.text(S("ldate1")), S("12/12/2026"));
    EXPECT_EQ(rs.text(S("loadby1")), S("Admin"));
    EXPECT_EQ(rs.text(S("pstatus1")), S("Unused"));
    // Three steps from the first row reach the fourth and last row, whose second slot is free.
    for (int i = 0; i < 3; ++i)
        rs.moveNext();
    // The last row keeps its free slot: a blank PIN and serial, number 0,
    // the rest not written.
    EXPECT_EQ(rs.text(S("RPin1")), S(" "));
    EXPECT_EQ(rs.text(S("serial1")), S(" "));
    EXPECT_EQ(rs.number(S("counta1")), 0);
    EXPECT_TRUE(rs.isNull(S("indexno1")));
    EXPECT_TRUE(rs.isNull(S("pstatus1")));

    // The second LoadedPin_Suppl_2 row holds vouchers 5, 6 and 7: slot 2 is B7-7 and slot 3 is
    // free.
    rs.open(S("SELECT * FROM LoadedPin_Suppl_2 ORDER BY rowid"), c);
    rs.moveNext();
    EXPECT_EQ(rs.text(S("indexno2")), S("B7-7"));
    EXPECT_EQ(rs.text(S("RPin3")), S(" "));
    EXPECT_EQ(rs.text(S("serial3")), S(" "));
    EXPECT_EQ(rs.text(S("lstatus")), S("Latest"));
}

TEST_F(LoadPass, RangeStoresOnlyItsNumbersAndStartsNewRows)
{
    // A range of 4 to 9 out of 20 records stores 6 vouchers, but every valid record read counts as
    // accepted.
    const PassResult result = load(S("GLO"), file(S("GLO"), 20), S("R1"), Variant::AllDigits, Pass::Range, 4, 9);
    ASSERT_EQ(result.status, PassResult::Status::Stored);
    EXPECT_EQ(result.stored, 6);
    EXPECT_EQ(result.accepted, 20);
    // The first stored voucher opens a new row in every table, so rows start at 4, not at a slot
    // left free by earlier numbers.
    EXPECT_EQ(slotNumbers(S("LoadedPin"), 2), (Rows{{4, 5}, {6, 7}, {8, 9}}));
    EXPECT_EQ(slotNumbers(S("LoadedPin_Suppl"), 3), (Rows{{4, 5, 6}, {7, 8, 9}}));
    EXPECT_EQ(slotNumbers(S("LoadedPin_Suppl_2"), 4), (Rows{{4, 5, 6, 7}, {8, 9, 0, 0}}));
    EXPECT_EQ(folder.scalar(S("SELECT indexno FROM LoadedPin ORDER BY id LIMIT 1")).toString(), S("R1-4"));
    EXPECT_EQ(folder.scalar(S("SELECT indexno1 FROM LoadedPin ORDER BY id DESC LIMIT 1")).toString(), S("R1-9"));
}

TEST_F(LoadPass, RangeBeyondTheFileStoresWhatThereIs)
{
    // Only 6 records exist, so the range 5 to 8 stores 5 and 6.
    const PassResult result = load(S("MTN"), file(S("MTN"), 6), S("R2"), Variant::AllDigits, Pass::Range, 5, 8);
    ASSERT_EQ(result.status, PassResult::Status::Stored);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(slotNumbers(S("LoadedPin"), 2), (Rows{{5, 6}}));
}

TEST_F(LoadPass, SeventeenDigitWindowWritesLoadedPinOnly)
{
    // The 17-digit variant fills LoadedPin and writes neither supplementary table.
    const PassResult result = load(S("MTN"), file(S("MTN"), 7), S("N1"), Variant::Mtn17);
    ASSERT_EQ(result.status, PassResult::Status::Stored);
    EXPECT_EQ(slotNumbers(S("LoadedPin"), 2), (Rows{{1, 2}, {3, 4}, {5, 6}, {7, 0}}));
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl")), 0);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl_2")), 0);
}

TEST_F(LoadPass, RejectedRecordsTakeNoNumber)
{
    const QString path = folder.file(S("mixed.txt"));
    // Three good records around a short line and an empty one; the bad lines are skipped without
    // taking a number, so the good records are 1, 2 and 3.
    pinfiles::writeFile(path, {pinfiles::record(S("MTN"), 1), "short", pinfiles::record(S("MTN"), 2), "",
                               pinfiles::record(S("MTN"), 3, "50")});
    const PassResult result = load(S("MTN"), path);
    ASSERT_EQ(result.status, PassResult::Status::Stored);
    EXPECT_EQ(result.accepted, 3);
    EXPECT_EQ(result.lastDenom, S("50"));
    EXPECT_EQ(slotNumbers(S("LoadedPin"), 2), (Rows{{1, 2}, {3, 0}}));
}

TEST_F(LoadPass, APinStoredBeforeIsNeverStoredAgain)
{
    // The same file under a second batch reference stores nothing.
    ASSERT_EQ(load(S("AIRTEL"), file(S("AIRTEL"), 6), S("A1")).stored, 6);
    // Marking the first batch as printed shows that the duplicate check does not depend on the
    // print status.
    folder.exec(S("UPDATE LoadedPin SET pstatus='Printed', pstatus1='Printed'"));
    // The same six PINs under another batch: all six are duplicates and the pass stores nothing.
    const PassResult again = load(S("AIRTEL"), file(S("AIRTEL"), 6), S("A2"));
    EXPECT_EQ(again.status, PassResult::Status::NothingStored);
    EXPECT_EQ(again.duplicates, 6);
    EXPECT_EQ(again.accepted, 0);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='A2'")), 0);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0); // rolled back whole

    // A file whose first half is stored: the other half, numbered from 1.
    const PassResult half = load(S("AIRTEL"), file(S("AIRTEL"), 12), S("A3"));
    EXPECT_EQ(half.status, PassResult::Status::Stored);
    EXPECT_EQ(half.duplicates, 6);
    EXPECT_EQ(half.accepted, 6);
    EXPECT_EQ(half.stored, 6);
    EXPECT_EQ(slotNumbers(S("LoadedPin"), 2).mid(3), (Rows{{1, 2}, {3, 4}, {5, 6}}));
    // No PIN of A3, in either slot, equals a PIN of A1.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin a, LoadedPin b WHERE a.indexrt='A3' AND b.indexrt='A1'"
                      " AND (a.RPin IN (b.RPin, b.RPin1) OR a.RPin1 IN (b.RPin, b.RPin1))")),
              0);

    // A PIN twice in one file is stored once; other networks are apart.
    QList<QByteArray> lines = pinfiles::records(S("GLO"), 3);
    lines << pinfiles::record(S("GLO"), 2);
    pinfiles::writeFile(folder.file(S("twice.txt")), lines);
    const PassResult twice = load(S("GLO"), folder.file(S("twice.txt")), S("G1"));
    EXPECT_EQ(twice.stored, 3);
    EXPECT_EQ(twice.duplicates, 1);
    // One register entry per stored voucher: 6 from A1, 6 from A3 and 3 from G1 make 15.
    EXPECT_EQ(count(S("SELECT count(*) FROM PinRegister")), 15);
    // Only keys are kept, never the PINs.
    const QString pin = folder.scalar(S("SELECT RPin FROM LoadedPin WHERE indexrt='G1' AND counta=1")).toString();
    EXPECT_EQ(count(S("SELECT count(*) FROM PinRegister WHERE pinkey LIKE ?"), {QStringLiteral("%") + pin + QStringLiteral("%")}),
              0);
}

// The PIN of each voucher of a batch by its number.
QMap<qint64, QString> pinsByNumber(const TempAppFolder &folder, const QString &batch)
{
    // Reads both LoadedPin slots of the batch and maps each voucher number to its PIN, skipping
    // free slots (number 0).
    QMap<qint64, QString> pins;
    const auto rows = folder.connect()->query(
        S("SELECT counta, RPin, counta1, RPin1 FROM LoadedPin WHERE indexrt = ?"), {batch});
    for (const auto &row : rows.rows)
        for (int slot = 0; slot < 2; ++slot)
            if (row.at(slot * 2).toLongLong() > 0)
                pins.insert(row.at(slot * 2).toLongLong(), row.at(slot * 2 + 1).toString());
    return pins;
}

TEST_F(LoadPass, RangeNumbersAFileAsLoadAllDoes)
{
    // A, B, A, C, B, D: a second copy of a PIN is rejected and takes no
    // number, whether or not its first copy lies in the range.
    const QString path = folder.file(S("twice.txt"));
    pinfiles::writeFile(path, {pinfiles::record(S("AIRTEL"), 1), pinfiles::record(S("AIRTEL"), 2),
                               pinfiles::record(S("AIRTEL"), 1), pinfiles::record(S("AIRTEL"), 3),
                               pinfiles::record(S("AIRTEL"), 2), pinfiles::record(S("AIRTEL"), 4)});
    // A full load numbers the four distinct PINs 1 to 4 in file order: A=1, B=2, C=3, D=4.
    const PassResult all = load(S("AIRTEL"), path, S("ALL"));
    ASSERT_EQ(all.status, PassResult::Status::Stored);
    EXPECT_EQ(all.accepted, 4);
    EXPECT_EQ(all.duplicates, 2);
    const QMap<qint64, QString> numbered = pinsByNumber(folder, S("ALL"));
    ASSERT_EQ(numbered.size(), 4);
    EXPECT_EQ(numbered.value(3), S("0000-0000-0700-0003")); // C

    const struct {
        qint64 from, to;
    } ranges[] = {{1, 1}, {2, 3}, {3, 4}, {2, 4}, {1, 4}, {4, 9}};
    for (const auto &range : ranges) {
        SCOPED_TRACE(QStringLiteral("LOAD RANGE %1-%2").arg(range.from).arg(range.to).toStdString());
        const TempAppFolder fresh;
        const PassResult result =
            loadInto(fresh, S("AIRTEL"), path, S("RNG"), Variant::AllDigits, Pass::Range, range.from, range.to);
        ASSERT_EQ(result.status, PassResult::Status::Stored) << result.error.toStdString();
        // Accepted and duplicate counts do not depend on the range.
        EXPECT_EQ(result.accepted, 4);
        EXPECT_EQ(result.duplicates, 2);
        QMap<qint64, QString> expected;
        for (auto it = numbered.cbegin(); it != numbered.cend(); ++it)
            if (it.key() >= range.from && it.key() <= range.to)
                expected.insert(it.key(), it.value());
        EXPECT_EQ(pinsByNumber(fresh, S("RNG")), expected);
    }
}

TEST_F(LoadPass, MarksOnlyItsOwnNetworksEarlierRowsOlder)
{
    // Three old vouchers fill LoadedPin rows {1,2} and {3,0}, and the two-voucher load of the
    // other network fills one row.
    ASSERT_EQ(load(S("MTN"), file(S("MTN"), 3), S("OLD1")).status, PassResult::Status::Stored);
    ASSERT_EQ(load(S("GLO"), file(S("GLO"), 2), S("GLO1")).status, PassResult::Status::Stored);
    // Starting at 10 gives PINs unlike the first load's, so nothing here is a duplicate.
    ASSERT_EQ(load(S("MTN"), file(S("MTN"), 1, "100", 10), S("NEW1")).status, PassResult::Status::Stored);
    // Both earlier rows of the same network become Older, while the other network's row stays
    // Latest.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='OLD1' AND lstatus='Older'")), 2);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='NEW1' AND lstatus='Latest'")), 1);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='GLO1' AND lstatus='Latest'")), 1);
    // The Older marking never reaches LoadedPin_Suppl.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl WHERE lstatus<>'Latest'")), 0);
    // The earlier load's free slot stays free.
    EXPECT_EQ(count(S("SELECT counta1 FROM LoadedPin WHERE indexrt='OLD1' AND counta=3")), 0);
}

TEST_F(LoadPass, SlotFillNeverTouchesAnOlderMatchingRow)
{
    // A row left over from an earlier load of the same reference, with a free
    // slot 1 that the old statements' condition would have matched.
    folder.exec(S("INSERT INTO LoadedPin_Suppl (tnetwork,indexrt,counta,RPin1,serial1,counta1,RPin2,serial2,counta2)"
                  " VALUES ('MTN','b7',1,' ',' ',0,' ',' ',0)"));
    ASSERT_EQ(load(S("MTN"), file(S("MTN"), 3)).status, PassResult::Status::Stored);
    // The old row stays {1,0,0}, and the three vouchers take a new row of their own.
    EXPECT_EQ(slotNumbers(S("LoadedPin_Suppl"), 3), (Rows{{1, 0, 0}, {1, 2, 3}}));
}

TEST_F(LoadPass, ValuesWithQuotesAreStoredAsTheyStand)
{
    const QString path = folder.file(S("q.txt"));
    // One record whose serial holds quotes and SQL-like text; the batch and the loader name also
    // contain quotes.
    pinfiles::writeFile(path, {"1111222233334444,SER'01 OR '1'='1,0000500"});
    auto connection = folder.connect();
    loading::PinFileReader reader;
    ASSERT_TRUE(reader.open(path, nullptr));
    PassRequest request;
    request.network = S("AIRTEL");
    request.batch = S("B'7");
    request.loader = S("O'Neil");
    request.started = QDateTime(QDate(2026, 1, 2), QTime(9, 1, 2));
    ASSERT_EQ(loading::runLoadPass(*connection, reader, request).status, PassResult::Status::Stored);
    // Each value reads back character for character, and a single voucher gives a single row.
    EXPECT_EQ(folder.scalar(S("SELECT serial FROM LoadedPin")).toString(), S("SER'01 OR '1'='1"));
    EXPECT_EQ(folder.scalar(S("SELECT indexno FROM LoadedPin_Suppl_2")).toString(), S("B'7-1"));
    EXPECT_EQ(folder.scalar(S("SELECT loadby FROM LoadedPin_Suppl")).toString(), S("O'Neil"));
    // A morning start time gives a zero-padded hour with AM.
    EXPECT_EQ(folder.scalar(S("SELECT ltime FROM LoadedPin")).toString(), S("09:01:02 AM"));
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin")), 1);
}

TEST_F(LoadPass, AFailedWriteRollsBackTheWholePass)
{
    // Two earlier vouchers (one row per table) give the row total and the rows that the failed
    // pass would mark Older.
    ASSERT_EQ(load(S("VISAFONE"), file(S("VISAFONE"), 2), S("OLD")).status, PassResult::Status::Stored);
    const qint64 before = rowsOfAllTables();
    // The second row of the last table (vouchers 5 to 8) cannot be written.
    folder.exec(S("CREATE TRIGGER refuse BEFORE INSERT ON LoadedPin_Suppl_2 WHEN NEW.counta1 = 6 "
                  "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    const PassResult result = load(S("VISAFONE"), file(S("VISAFONE"), 9), S("NEW"));
    // The abort's own text becomes the error; stored is 0, the row total is unchanged, and no
    // earlier row stays Older.
    EXPECT_EQ(result.status, PassResult::Status::Failed);
    EXPECT_EQ(result.error, S("database or disk is full"));
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(rowsOfAllTables(), before);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0);
}

TEST_F(LoadPass, APassThatStoresNothingLeavesNothingMarked)
{
    ASSERT_EQ(load(S("ETISALAT"), file(S("ETISALAT"), 2), S("OLD")).status, PassResult::Status::Stored);
    // An AIRTEL file read as MTN: every record rejected.
    const PassResult wrongNetwork = load(S("MTN"), file(S("AIRTEL"), 5), S("X1"));
    EXPECT_EQ(wrongNetwork.status, PassResult::Status::NothingStored);
    EXPECT_EQ(wrongNetwork.accepted, 0);
    // Five records are all valid and numbered 1 to 5, so a range of 6 to 9 accepts five and stores
    // none.
    const PassResult outOfRange =
        load(S("ETISALAT"), file(S("ETISALAT"), 5, "100", 10), S("X2"), Variant::AllDigits, Pass::Range, 6, 9);
    EXPECT_EQ(outOfRange.status, PassResult::Status::NothingStored);
    EXPECT_EQ(outOfRange.accepted, 5);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0);
    // The three rows are those of the first load: one per table.
    EXPECT_EQ(rowsOfAllTables(), 3);
}

// Hostile files under every network: a clear outcome, no crash, and the
// three tables always hold the same vouchers.
TEST_F(LoadPass, HostileFilesLeaveConsistentTables)
{
    const QString empty = folder.file(S("empty.txt"));
    // An empty file, 256 KiB of seeded random bytes, and a 10 MiB line followed by a good record.
    pinfiles::writeFile(empty, {});
    const QString random = folder.file(S("random.txt"));
    {
        QFile f(random);
        f.open(QIODevice::WriteOnly);
        QByteArray bytes(256 * 1024, '\0');
        QRandomGenerator generator(20261212);
        for (char &b : bytes)
            b = char(generator.bounded(256));
        f.write(bytes);
    }
    const QString hugeLine = folder.file(S("huge.txt"));
    {
        QFile f(hugeLine);
        f.open(QIODevice::WriteOnly);
        QByteArray line = pinfiles::record(S("AIRTEL"), 1);
        line += QByteArray(10 * 1024 * 1024, '7');
        f.write(line + "\r\n" + pinfiles::record(S("AIRTEL"), 2) + "\r\n");
    }
    int batch = 0;
    // Every network code reads each of the three files under its own batch H1, H2, and so on.
    for (const QString &code : loading::networkCodes()) {
        for (const QString &path : {empty, random, hugeLine}) {
            SCOPED_TRACE((code + QLatin1Char(' ') + path).toStdString());
            const qint64 before = count(S("SELECT count(*) FROM LoadedPin_Suppl_2"));
            const PassResult result = load(code, path, QStringLiteral("H%1").arg(++batch));
            if (path == random) {
                // Random bytes hold NUL bytes: the file is refused whole.
                EXPECT_EQ(result.status, PassResult::Status::Failed);
                EXPECT_TRUE(result.error.contains(S("NUL"))) << result.error.toStdString();
            } else {
                ASSERT_NE(result.status, PassResult::Status::Failed) << result.error.toStdString();
            }
            if (path == empty) {
                EXPECT_EQ(result.status, PassResult::Status::NothingStored);
            }
            // A pass that failed or stored nothing must have left no rows for its batch.
            const qint64 stored = result.status == PassResult::Status::Stored ? result.stored : 0;
            const QString ref = QStringLiteral("H%1").arg(batch);
            // The row count of each table is the stored count rounded up to whole rows, so the
            // three tables hold the same vouchers.
            EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl_2 WHERE indexrt=?"), {ref}),
                      (stored + 3) / 4);
            EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl WHERE indexrt=?"), {ref}), (stored + 2) / 3);
            EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt=?"), {ref}), (stored + 1) / 2);
            // No pass removes rows of earlier passes.
            EXPECT_GE(count(S("SELECT count(*) FROM LoadedPin_Suppl_2")), before);
        }
    }
    // The 10 MB line is passed over; the record after it is voucher 1.
    // AIRTEL comes first: its huge-line file loaded under H3.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='H3'")), 1);
    EXPECT_EQ(folder.scalar(S("SELECT serial FROM LoadedPin WHERE indexrt='H3' AND counta=1")).toString(),
              QString::fromLatin1(pinfiles::digits(102, 12)));
}

// Bad files, each with what the pass stores and what it says: line ends of
// every kind, byte-order marks, NUL bytes, random bytes, records with bytes
// outside printable ASCII or a denomination that is not a number, a huge
// line, and files that change while they are read.
TEST_F(LoadPass, BadFilesTable)
{
    // Each case has PINs of its own: a PIN loaded once is never loaded again.
    const auto joined = [](const QString &code, int count, const QByteArray &end, qint64 first) {
        QByteArray bytes;
        for (const QByteArray &line : pinfiles::records(code, count, "100", first))
            bytes += line + end;
        return bytes;
    };
    // Puts a NUL after each byte, which is UTF-16 little-endian for ASCII text, optionally after
    // its FF FE byte-order mark.
    const auto utf16 = [](const QByteArray &text, bool mark) {
        QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
        for (const char c : text)
            bytes += QByteArray(1, c) + QByteArray(1, '\0');
        return bytes;
    };
    // Without NUL, each byte is drawn from 1 to 255.
    const auto random = [](bool withNul) {
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator generator(20261212);
        for (char &b : bytes)
            b = char(withNul ? generator.bounded(256) : 1 + generator.bounded(255));
        return bytes;
    };
    // Four records are spoiled: a non-ASCII PIN, a control code in the serial, a denomination of
    // "0x0", and one of "000", which is below 1. That leaves 16 of the 20.
    QList<QByteArray> withBadRecords = pinfiles::records(S("AIRTEL"), 20, "100", 8000);
    withBadRecords[2].replace(0, 1, "\xE9");          // PIN with a Latin-1 letter
    withBadRecords[5].replace(17, 1, "\x01");         // serial with a control code
    withBadRecords[8] = withBadRecords[8].left(withBadRecords[8].size() - 3) + "0x0"; // denomination "0x0"
    withBadRecords[11] = withBadRecords[11].left(withBadRecords[11].size() - 3) + "000";
    QByteArray badRecords;
    for (const QByteArray &line : withBadRecords)
        badRecords += line + "\r\n";
    // The huge line takes record 9001 with it; only record 9002 is loaded.
    QByteArray hugeLine = pinfiles::record(S("AIRTEL"), 9001) + QByteArray(10 * 1024 * 1024, '7') + "\r\n";
    hugeLine += pinfiles::record(S("AIRTEL"), 9002) + "\r\n";
    const QByteArray large = joined(S("AIRTEL"), 5000, "\r\n", 20000); // read in several pieces
    const QString pathOfChange = folder.file(S("changing.txt"));

    const struct {
        const char *name;
        const char *code;
        QByteArray bytes;
        qint64 stored;       // vouchers committed
        const char *error;   // part of the refusal; "" when the pass succeeds or stores nothing
        // Run from the progress callback while the pass is under way; empty for most cases.
        std::function<void()> whileRead = {};
    } cases[] = {
        {"lfOnly", "AIRTEL", joined(S("AIRTEL"), 20, "\n", 1000), 20, ""},
        {"crOnly", "GLO", joined(S("GLO"), 20, "\r", 2000), 20, ""},
        {"mixedEnds", "VISAFONE", joined(S("VISAFONE"), 10, "\n", 3000) + joined(S("VISAFONE"), 10, "\r\n", 3100), 20, ""},
        {"mtnLfOnly", "MTN", joined(S("MTN"), 20, "\n", 4000), 20, ""},
        {"utf8Mark", "AIRTEL", "\xEF\xBB\xBF" + joined(S("AIRTEL"), 20, "\r\n", 5000), 20, ""},
        {"utf16Mark", "AIRTEL", utf16(joined(S("AIRTEL"), 20, "\r\n", 6000), true), 0, "UTF-16 or UTF-32"},
        {"utf16NoMark", "AIRTEL", utf16(joined(S("AIRTEL"), 20, "\r\n", 6000), false), 0, "NUL"},
        {"nulInRecord15", "AIRTEL", joined(S("AIRTEL"), 14, "\r\n", 7000) + QByteArray("1111\0", 5) + joined(S("AIRTEL"), 5, "\r\n", 7100), 0,
         "NUL"},
        {"randomGlo", "GLO", random(true), 0, "NUL"},
        {"randomGloNoNul", "GLO", random(false), 0, ""},
        {"randomMtnNoNul", "MTN", random(false), 0, ""},
        {"badRecords", "AIRTEL", badRecords, 16, ""},
        {"hugeLine", "AIRTEL", hugeLine, 1, ""},
        {"truncatedWhileRead", "AIRTEL", large, 0, "changed while it was being read",
         [&] { QFile::resize(pathOfChange, large.size() / 3); }},
        {"appendedWhileRead", "AIRTEL", large, 0, "changed while it was being read",
         [&] {
             QFile file(pathOfChange);
             file.open(QIODevice::Append);
             file.write(pinfiles::record(S("AIRTEL"), 9999) + "\r\n");
         }},
    };
    int batch = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ref = QStringLiteral("T%1").arg(++batch);
        // Every case rewrites the same file, so the change actions know which file to alter.
        testing_support::writeBytes(pathOfChange, c.bytes);
        auto connection = folder.connect();
        loading::PinFileReader reader;
        ASSERT_TRUE(reader.open(pathOfChange, nullptr));
        PassRequest request;
        request.network = S(c.code);
        request.batch = ref;
        request.loader = S("Admin");
        request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
        // The file is changed once 10 vouchers are stored, in the middle of the pass; the pass
        // must notice, fail, and keep none of them.
        if (c.whileRead)
            request.progress = [&](qint64 stored) {
                if (stored == 10)
                    c.whileRead();
            };
        const qint64 olderBefore = count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'"));
        const PassResult result = loading::runLoadPass(*connection, reader, request);
        // A pass that stores nothing also leaves no rows marked Older.
        if (c.stored == 0) { // nothing of the pass is left, its "Older" marking included
            EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), olderBefore);
        }
        // A non-empty error means the pass must fail with that text inside its error.
        if (*c.error) {
            EXPECT_EQ(result.status, PassResult::Status::Failed);
            EXPECT_TRUE(result.error.contains(S(c.error))) << result.error.toStdString();
        } else if (c.stored == 0) {
            EXPECT_EQ(result.status, PassResult::Status::NothingStored) << result.error.toStdString();
        } else {
            EXPECT_EQ(result.status, PassResult::Status::Stored) << result.error.toStdString();
        }
        EXPECT_EQ(result.stored, c.stored);
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt=?"), {ref}), (c.stored + 1) / 2);
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl WHERE indexrt=?"), {ref}), (c.stored + 2) / 3);
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl_2 WHERE indexrt=?"), {ref}), (c.stored + 3) / 4);
        // Every stored PIN and serial is printable ASCII.
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt=? AND (RPin GLOB '*[^ -~]*' "
                          "OR serial GLOB '*[^ -~]*' OR CAST(denom AS INTEGER) < 1)"),
                        {ref}),
                  0);
    }
    // The byte-order mark is no part of the first PIN.
    EXPECT_EQ(folder.scalar(S("SELECT RPin FROM LoadedPin WHERE indexrt='T5' AND counta=1")).toString(),
              loading::groupPin(S("AIRTEL"), QString::fromLatin1(pinfiles::digits(7000000 + 5000, 16))));
    // Rejected records take no number: the 16 good ones are numbered 1 to 16.
    EXPECT_EQ(count(S("SELECT max(counta1) FROM LoadedPin WHERE indexrt='T12'")), 16);
}

// A load killed part-way leaves nothing of its pass: the child process loads
// a large file and is killed with SIGKILL once it has stored vouchers.
TEST_F(LoadPass, AKilledLoadLeavesNoVoucherOfItsPass)
{
    // Three earlier vouchers make 2 rows in LoadedPin and 1 each in the other tables, the 2 + 1 +
    // 1 checked at the end.
    ASSERT_EQ(load(S("MTN"), file(S("MTN"), 3), S("OLD")).status, PassResult::Status::Stored);
    const QString big = folder.file(S("big.txt"));
    // 400000 records keep the pass running long enough to be killed part-way.
    pinfiles::writeFile(big, pinfiles::records(S("MTN"), 400000));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper program is given the folder, the file, the network code and the batch name
    // KILLED.
    child.start(QStringLiteral(LOADING_PASS_CHILD), {folder.path(), big, S("MTN"), S("KILLED")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    // Polls the child's output for up to 60 seconds, until it reports stored vouchers or exits.
    const bool midPass = QTest::qWaitFor(
        [&] {
            child.waitForReadyRead(50);
            output += child.readAllStandardOutput();
            return output.contains("stored") || child.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(midPass);
    // Had the child already exited, the kill would prove nothing.
    ASSERT_EQ(child.state(), QProcess::Running) << output.toStdString();
    // On Unix, QProcess::kill sends SIGKILL, so the child gets no chance to clean up.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // The child never reported finishing its pass.
    EXPECT_FALSE(output.contains("done")) << output.toStdString();

    for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"}) {
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE indexrt='KILLED'").arg(S(table))), 0)
            << table;
    }
    // The earlier rows are not left Older, so the pass's marking was undone along with its
    // vouchers.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0);
    EXPECT_EQ(rowsOfAllTables(), 2 + 1 + 1);
}

} // namespace
