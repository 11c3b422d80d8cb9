// The flush against a real database: exactly the vouchers of a print state
// and scope leave all three tables, slot by slot; the PIN register follows;
// a failing or killed flush changes nothing.
#include "PinRegister.h"
#include "StockFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace stocktest;
using testing_support::TempAppFolder;

namespace {

// The keys that count as registered: in the register and not released.
const char *const kRegisteredKeys =
    "SELECT count(*) FROM PinRegister r WHERE NOT EXISTS"
    " (SELECT 1 FROM PinReleased x WHERE x.tnetwork = r.tnetwork AND x.pinkey = r.pinkey)";


class Flush : public ::testing::Test {
protected:
    qint64 flush(const QString &status, const ledger::FlushScope &scope)
    {
        auto connection = folder().connect();
        return ledger::flush(*connection, status, scope);
    }
    qint64 count(const QString &sql, const db::Params &params = {})
    {
        return folder().scalar(sql, params).toLongLong();
    }
    // What the load and the print runs below leave: MTN "A" (12 vouchers,
    // 1..12 printed), MTN "B" (11 vouchers, 1..4 printed), AIRTEL "C"
    // (5 vouchers, 2..3 printed), GLO "D" (3 vouchers, none printed).
    void fourBatches()
    {
        ASSERT_EQ(loadBatch(folder(), S("MTN"), S("A"), 12), 12);
        printRange(folder(), S("MTN"), S("A"), 1, 12);
        ASSERT_EQ(loadBatch(folder(), S("MTN"), S("B"), 11, "100", 101), 11);
        printRange(folder(), S("MTN"), S("B"), 1, 4);
        ASSERT_EQ(loadBatch(folder(), S("AIRTEL"), S("C"), 5), 5);
        printRange(folder(), S("AIRTEL"), S("C"), 2, 3);
        ASSERT_EQ(loadBatch(folder(), S("GLO"), S("D"), 3), 3);
    }

    // A fresh database in a fresh application folder.
    void renew()
    {
        holder.reset();
        holder = std::make_unique<TempAppFolder>();
    }

    const TempAppFolder &folder() const { return *holder; }

    testing_support::FakeServices services;
    std::unique_ptr<TempAppFolder> holder = std::make_unique<TempAppFolder>();
};

// Each scope removes exactly its vouchers from all three tables, and the
// counts (the tally) follow.
TEST_F(Flush, RemovesExactlyTheVouchersOfItsStateAndScope)
{
    const struct {
        const char *name;
        QString status;
        ledger::FlushScope scope;
        QString network, batch; // what the scope covers (empty: all)
        qint64 removed;
    } cases[] = {
        {"loaded, one batch", ledger::kUnused, ledger::FlushScope::batchOf(S("MTN"), S("B")), S("MTN"), S("B"), 7},
        {"printed, one batch", ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("B")), S("MTN"), S("B"), 4},
        {"printed, a batch partly printed in mid-rows", ledger::kPrinted,
         ledger::FlushScope::batchOf(S("AIRTEL"), S("C")), S("AIRTEL"), S("C"), 2},
        {"printed, all", ledger::kPrinted, ledger::FlushScope::everything(), {}, {}, 18},
        {"loaded, all", ledger::kUnused, ledger::FlushScope::everything(), {}, {}, 13},
        {"loaded, batch of another network", ledger::kUnused, ledger::FlushScope::batchOf(S("GLO"), S("B")), S("GLO"),
         S("B"), 0},
        {"printed, batch without printed vouchers", ledger::kPrinted, ledger::FlushScope::batchOf(S("GLO"), S("D")),
         S("GLO"), S("D"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        renew();
        fourBatches();
        const QStringList before = vouchers(folder());
        ASSERT_EQ(before.size(), 31);
        EXPECT_EQ(flush(c.status, c.scope), c.removed);
        const QStringList after = vouchers(folder());
        EXPECT_EQ(after, without(before, c.network, c.batch, c.status));
        EXPECT_EQ(before.size() - after.size(), c.removed);
        auto connection = folder().connect();
        EXPECT_EQ(ledger::printedCount(*connection, S("MTN")) + ledger::printedCount(*connection, S("AIRTEL"))
                      + ledger::printedCount(*connection, S("GLO")),
                  after.filter(S("|Printed|")).size());
        EXPECT_EQ(count(S("SELECT IFNULL(sum(unused), 0) FROM VoucherTally")), after.filter(S("|Unused|")).size());
        expectTallyRight(folder());
        // No row is left without a voucher.
        for (ledger::Table table : ledger::kTables) {
            QStringList empty;
            for (int slot = 0; slot < ledger::slotsOf(table); ++slot)
                empty << QStringLiteral("IFNULL(counta%1, 0) <= 0").arg(ledger::slotSuffix(slot));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                .arg(ledger::tableName(table), empty.join(S(" AND ")))),
                      0)
                << ledger::tableName(table).toStdString();
        }
    }
}

// A slot whose voucher goes while its row keeps another is left as a load
// leaves an empty slot.
TEST_F(Flush, AnEmptiedSlotLooksAsALoadLeavesOne)
{
    ASSERT_EQ(loadBatch(folder(), S("MTN"), S("B"), 5), 5);
    printRange(folder(), S("MTN"), S("B"), 1, 1, S("Ada"));
    auto connection = folder().connect();
    ledger::VoucherSet reprint;
    reprint.add(S("MTN"), S("B"), {1});
    ledger::markReprinted(*connection, reprint, S("Bola"));
    EXPECT_EQ(flush(ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("B"))), 1);

    const auto row = connection->query(
        S("SELECT indexno, RPin, serial, ldate, ltime, denom, loadby, counta, pstatus, printedby, RPrintedby,"
          " counta1, pstatus1, printedby1 FROM LoadedPin WHERE indexrt='B' ORDER BY id LIMIT 1"));
    ASSERT_EQ(row.rows.size(), 1);
    const QVariantList r = row.rows.first();
    EXPECT_TRUE(r.at(0).isNull());
    EXPECT_EQ(r.at(1).toString(), S(" "));
    EXPECT_EQ(r.at(2).toString(), S(" "));
    for (int i : {3, 4, 5, 6, 8})
        EXPECT_TRUE(r.at(i).isNull()) << i;
    EXPECT_EQ(r.at(7).toLongLong(), 0);
    EXPECT_EQ(r.at(9).toString(), S("Nil"));
    EXPECT_EQ(r.at(10).toString(), S("Nil"));
    EXPECT_EQ(r.at(11).toLongLong(), 2);
    EXPECT_EQ(r.at(12).toString(), S("Unused"));
    // The fourth slot of LoadedPin_Suppl_2 keeps voucher 4; its first is empty.
    EXPECT_EQ(folder().scalar(S("SELECT counta || '/' || RPin || '/' || counta3 || '/' || pstatus3"
                              " FROM LoadedPin_Suppl_2 WHERE indexrt='B' ORDER BY rowid LIMIT 1"))
                  .toString(),
              QStringLiteral("0/ /4/Unused"));
}

// A batch printed in part on mixed paper types and flushed as printed: every
// unused voucher stays printable in every table, and prints once.
TEST_F(Flush, UnusedVouchersOfAPartlyPrintedBatchStayPrintable)
{
    ASSERT_EQ(loadBatch(folder(), S("MTN"), S("B"), 13), 13);
    // Three runs that end in the middle of rows of every table.
    printRange(folder(), S("MTN"), S("B"), 1, 3);
    printRange(folder(), S("MTN"), S("B"), 5, 5);
    printRange(folder(), S("MTN"), S("B"), 8, 10);
    EXPECT_EQ(flush(ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("B"))), 7);
    expectTallyRight(folder());

    const QList<qint64> unused = {4, 6, 7, 11, 12, 13};
    auto connection = folder().connect();
    for (ledger::Table table : ledger::kTables) {
        SCOPED_TRACE(ledger::tableName(table).toStdString());
        const ledger::Selection selection = ledger::selectUnused(*connection, table, S("MTN"));
        QList<qint64> numbers;
        for (const auto &batch : selection.vouchers.batches())
            for (const auto &run : batch.runs)
                for (qint64 n = run.first; n <= run.last; ++n)
                    numbers << n;
        EXPECT_EQ(numbers, unused);
        // The sheets show each of them once.
        int shown = 0;
        for (const ledger::SheetRow &row : selection.rows)
            for (int slot = 0; slot < ledger::slotsOf(table); ++slot)
                shown += (row.shown >> slot) & 1;
        EXPECT_EQ(shown, unused.size());
        // A range selection finds the rows whose first slot was emptied.
        const ledger::Selection range =
            ledger::selectUnused(*connection, table, S("MTN"), ledger::NumberRange{4, 4});
        EXPECT_EQ(range.vouchers.count(), 1);
    }
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 6);

    // They print, and then the batch holds only printed vouchers.
    ledger::VoucherSet rest;
    rest.add(S("MTN"), S("B"), QVector<qint64>(unused.begin(), unused.end()));
    ledger::markPrinted(*connection, rest, S("Ada"));
    EXPECT_EQ(vouchers(folder()).filter(S("|Printed|")).size(), 6);
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 0);
}

// A batch of two denominations: a flush of one batch and denomination
// leaves the other denomination's vouchers.
TEST_F(Flush, ADenominationNarrowsTheScope)
{
    const QString path = folder().file(S("mixed.txt"));
    QList<QByteArray> lines = pinfiles::records(S("AIRTEL"), 3, "100");
    lines += pinfiles::records(S("AIRTEL"), 3, "200", 10);
    pinfiles::writeFile(path, lines);
    {
        auto connection = folder().connect();
        loading::PinFileReader reader;
        ASSERT_TRUE(reader.open(path, nullptr));
        loading::PassRequest request;
        request.network = S("AIRTEL");
        request.batch = S("M");
        request.loader = S("Loader");
        request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
        ASSERT_EQ(loading::runLoadPass(*connection, reader, request).stored, 6);
    }
    // Vouchers 1..3 are of N100, 4..6 of N200; 2..5 are printed.
    printRange(folder(), S("AIRTEL"), S("M"), 2, 5);
    EXPECT_EQ(flush(ledger::kPrinted, ledger::FlushScope::batchOf(S("AIRTEL"), S("M"), S("200"))), 2);
    expectTallyRight(folder());
    auto connection = folder().connect();
    EXPECT_EQ(ledger::batchFigures(*connection, S("AIRTEL"), S("M")).highestPrinted.toLongLong(), 3);
    EXPECT_EQ(flush(ledger::kUnused, ledger::FlushScope::batchOf(S("AIRTEL"), S("M"), S("200"))), 1);
    const QStringList left = vouchers(folder());
    EXPECT_EQ(left.size(), 3);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE denom='200' OR denom1='200'")), 0);
    expectTallyRight(folder());
    EXPECT_EQ(ledger::printedCount(*connection, S("AIRTEL")), 2);
}

// A flush of printed stock keeps the flushed PINs' keys: loading the file
// again stores none of them. A flush of loaded stock takes exactly its PINs'
// keys out: they load again.
TEST_F(Flush, TheRegisterKeepsFlushedPrintedPinsOnly)
{
    ASSERT_EQ(loadBatch(folder(), S("MTN"), S("B"), 10), 10);
    printRange(folder(), S("MTN"), S("B"), 1, 6);
    ASSERT_EQ(count(S(kRegisteredKeys)), 10);

    EXPECT_EQ(flush(ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("B"))), 6);
    EXPECT_EQ(count(S(kRegisteredKeys)), 10);
    EXPECT_EQ(loadBatch(folder(), S("MTN"), S("AGAIN"), 10), 0);

    const QStringList left = vouchers(folder());
    ASSERT_EQ(left.size(), 4);
    EXPECT_EQ(flush(ledger::kUnused, ledger::FlushScope::batchOf(S("MTN"), S("B"))), 4);
    EXPECT_EQ(count(S(kRegisteredKeys)), 6);

    // Loading the file again stores exactly the four flushed unused PINs.
    EXPECT_EQ(loadBatch(folder(), S("MTN"), S("AGAIN"), 10), 4);
    const auto pins = [](const QStringList &list) {
        QStringList out;
        for (const QString &v : list)
            out << v.section(QLatin1Char('|'), 4);
        out.sort();
        return out;
    };
    EXPECT_EQ(pins(vouchers(folder())), pins(left));
    EXPECT_EQ(count(S(kRegisteredKeys)), 10);
    EXPECT_EQ(count(S("SELECT count(*) FROM PinReleased")), 0);
}

// Other networks' keys stay where a flush of loaded stock of one network
// removes its own.
TEST_F(Flush, ALoadedFlushOfAllForgetsOnlyUnusedPins)
{
    fourBatches();
    const qint64 keys = count(S(kRegisteredKeys));
    ASSERT_EQ(keys, 31);
    EXPECT_EQ(flush(ledger::kUnused, ledger::FlushScope::everything()), 13);
    EXPECT_EQ(count(S(kRegisteredKeys)), 18);
    // Every printed voucher's PIN is still registered.
    auto connection = folder().connect();
    for (const QString &v : vouchers(folder()))
        EXPECT_TRUE(ledger::pinRegistered(*connection, v.section(QLatin1Char('|'), 0, 0),
                                          ledger::pinKey(v.section(QLatin1Char('|'), 4))));
}

// A statement that fails part-way rolls the whole flush back.
TEST_F(Flush, AFailureLeavesEveryTableAsItWas)
{
    fourBatches();
    const QStringList before = vouchers(folder());
    const qint64 keys = count(S(kRegisteredKeys));
    const QString tally = folder().scalar(S("SELECT group_concat(tnetwork || indexrt || unused || printed) FROM VoucherTally")).toString();
    // The widest table becomes a view: writing to it fails once LoadedPin
    // and LoadedPin_Suppl have changed.
    folder().exec(S("CREATE TABLE Suppl2Rows AS SELECT * FROM LoadedPin_Suppl_2"));
    folder().exec(S("DROP TABLE LoadedPin_Suppl_2"));
    folder().exec(S("CREATE VIEW LoadedPin_Suppl_2 AS SELECT * FROM Suppl2Rows"));
    for (const QString &status : {ledger::kUnused, ledger::kPrinted}) {
        try {
            flush(status, ledger::FlushScope::batchOf(S("MTN"), S("B")));
            ADD_FAILURE() << "the flush did not fail";
        } catch (const db::DbError &error) {
            EXPECT_TRUE(error.description().contains(S("view"))) << error.description().toStdString();
        }
        EXPECT_EQ(vouchers(folder()), before);
        EXPECT_EQ(count(S(kRegisteredKeys)), keys);
        EXPECT_EQ(folder().scalar(S("SELECT group_concat(tnetwork || indexrt || unused || printed) FROM VoucherTally")).toString(), tally);
    }
}

// A flush killed part-way (SIGKILL while its transaction is open, once it
// has changed 3,100 rows and spilled changed pages into the file) leaves the
// three tables and the register as they were.
TEST_F(Flush, AKilledFlushLeavesEveryTableAsItWas)
{
    for (const char *status : {"Unused", "Printed"}) {
        SCOPED_TRACE(status);
        renew();
        ASSERT_EQ(loadBatch(folder(), S("MTN"), S("BIG"), 6000), 6000);
        printRange(folder(), S("MTN"), S("BIG"), 1, 2999);
        const QStringList before = vouchers(folder());
        const qint64 keys = count(S(kRegisteredKeys));
        const QString file = folder().file(app::kDatabaseFile);
        const qint64 logged = QFileInfo(file + S("-wal")).size();

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(STOCK_FLUSH_CHILD), {folder().path(), S("MTN"), S("BIG"), S(status), S("3100")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        const bool midFlush = QTest::qWaitFor(
            [&] {
                child.waitForReadyRead(50);
                output += child.readAllStandardOutput();
                return output.contains("flushing") || child.state() == QProcess::NotRunning;
            },
            60000);
        ASSERT_TRUE(midFlush);
        ASSERT_EQ(child.state(), QProcess::Running) << output.toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_FALSE(output.contains("done")) << output.toStdString();
        // Changed pages had reached the log beside the file, without the
        // commit that would make them count.
        EXPECT_GT(QFileInfo(file + S("-wal")).size(), logged);

        EXPECT_EQ(vouchers(folder()), before);
        EXPECT_EQ(count(S(kRegisteredKeys)), keys);
        auto connection = folder().connect();
        EXPECT_EQ(ledger::printedCount(*connection, S("MTN")), 2999);
        EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 3001);
    }
}

} // namespace

namespace {

// The connection a flush ran on is as it was: its triggers keep the tally
// again, and its cache and wiping settings are back, after a flush that
// worked and after one that failed.
TEST_F(Flush, TheConnectionIsAsItWasAfterwards)
{
    ASSERT_EQ(loadBatch(folder(), S("MTN"), S("B"), 9), 9);
    printRange(folder(), S("MTN"), S("B"), 1, 2);
    auto connection = folder().connect();
    const QVariant cache = connection->scalar(S("PRAGMA cache_size"));
    const QVariant wipe = connection->scalar(S("PRAGMA secure_delete"));
    EXPECT_EQ(ledger::flush(*connection, ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("B"))), 2);
    EXPECT_THROW(ledger::flush(*connection, S("Nil"), ledger::FlushScope::everything()), db::DbError);
    EXPECT_THROW(ledger::flush(*connection, ledger::kUnused, ledger::FlushScope::batchOf(S("MTN"), QString())),
                 db::DbError);
    EXPECT_EQ(connection->scalar(S("PRAGMA cache_size")), cache);
    EXPECT_EQ(connection->scalar(S("PRAGMA secure_delete")), wipe);
    ledger::VoucherSet set;
    set.add(S("MTN"), S("B"), {3, 4, 5});
    ledger::markPrinted(*connection, set, S("Ada"));
    EXPECT_EQ(ledger::printedCount(*connection, S("MTN")), 3);
    expectTallyRight(folder());
}

} // namespace
