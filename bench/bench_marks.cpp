// The printed marks of a PRINT ALL job of 1,000,000 vouchers: selecting the
// job's vouchers, committing the marks in all three tables, and taking them
// back, beside three floors:
// - the bare-C floor: the same slot columns of the same rows set by a bare
//   UPDATE, committed in one transaction, on a connection of this
//   benchmark's own, opened and keyed with the C API alone and given the
//   settings the program's connection has;
// - the same bare-C floor run in a process of its own (this program started
//   again with --own-process-floor), where nothing of this process's work
//   can slow it: it shows whether the floor in this process is a true floor;
// - the same bare UPDATE run through db::Connection, which shows what the
//   connection layer itself costs.
//
//   build/bench/bench_marks [vouchers [rounds]]
//
// The steps run in turn, round after round, on the same database, and the
// median of each counts. Every step starts alike: the log copied into the
// database file and emptied, no page in any connection's cache, the upper
// halves of the vector registers clear (see VectorState.h), and none of
// them copies the log at its commit (the program leaves that to a later
// checkpoint). The marks are held to both bare-C floors (the higher of
// their two ratios counts): goal 1.10 times at most.
#include "AppDb.h"
#include "BareSqlite.h"
#include "BenchVouchers.h"
#include "Provision.h"
#include "VectorState.h"
#include "VoucherLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The CPU seconds the calling thread has used: a step's time less its waits
// for the disk, so that a ratio of CPU times shows the work alone.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The wall and CPU seconds of one kind of step, round by round.
struct Times {
    std::vector<double> wall, cpu;
};

// The floor's statements: every slot of the batch set to the status (?3)
// and the first two slots' printers (?4, ?5), one per table.
std::vector<QByteArray> floorStatements()
{
    std::vector<QByteArray> statements;
    for (const ledger::Table table : ledger::kTables) {
        QStringList sets;
        for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
            sets << QStringLiteral("%1 = ?3").arg(ledger::column("pstatus", slot));
            if (slot < ledger::kSlotsWithPrinter)
                sets << QStringLiteral("%1 = %2").arg(ledger::column("printedby", slot),
                                                      slot == 0 ? QStringLiteral("?4") : QStringLiteral("?5"));
        }
        statements.push_back(QStringLiteral("UPDATE %1 SET %2 WHERE tnetwork = ?1 AND indexrt = ?2")
                                 .arg(ledger::tableName(table), sets.join(QStringLiteral(", ")))
                                 .toUtf8());
    }
    return statements;
}

// Marked as printed, or back to what a load leaves: "Nil" as the first
// printer, none as the second.
struct Values {
    QByteArray status, printer0, printer1;
};
Values printedValues()
{
    return {ledger::kPrinted.toUtf8(), QByteArrayLiteral("PELNO"), QByteArrayLiteral("PELNO")};
}
Values unusedValues()
{
    return {ledger::kUnused.toUtf8(), ledger::kNil.toUtf8(), QByteArray()};
}

// The bare-C floor, on a connection that bench_bare::open opened.
void bareFloor(sqlite3 *bare, const std::vector<QByteArray> &statements, const Values &v)
{
    bench_bare::exec(bare, "BEGIN IMMEDIATE");
    for (const QByteArray &sql : statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(bare, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            bench_bare::fail("prepare", bare);
        sqlite3_bind_text(stmt, 1, "MTN", 3, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, "B1", 2, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, v.status.constData(), int(v.status.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, v.printer0.constData(), int(v.printer0.size()), SQLITE_STATIC);
        if (v.printer1.isNull())
            sqlite3_bind_null(stmt, 5);
        else
            sqlite3_bind_text(stmt, 5, v.printer1.constData(), int(v.printer1.size()), SQLITE_STATIC);
        db::clearVectorState();
        if (sqlite3_step(stmt) != SQLITE_DONE)
            bench_bare::fail("update", bare);
        sqlite3_finalize(stmt);
    }
    bench_bare::exec(bare, "COMMIT");
}

// bench_marks --own-process-floor <database file>: the floor in a process
// of its own. It opens the file, says "ready", then for each line "printed"
// or "unused" on its standard input runs the floor from an empty cache and
// answers with its wall and CPU seconds.
int ownProcessFloor(const char *path)
{
    sqlite3 *bare = bench_bare::open(QString::fromLocal8Bit(path), app::databasePassword().toUtf8());
    bench_bare::exec(bare, "PRAGMA wal_autocheckpoint = 0;");
    const std::vector<QByteArray> statements = floorStatements();
    const Values printed = printedValues();
    const Values unused = unusedValues();
    std::printf("ready\n");
    std::fflush(stdout);
    char line[32];
    while (std::fgets(line, sizeof line, stdin)) {
        const bool toPrinted = std::strncmp(line, "printed", 7) == 0;
        sqlite3_db_release_memory(bare);
        db::clearVectorState();
        const double cpu = threadCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        bareFloor(bare, statements, toPrinted ? printed : unused);
        const double wall = timer.nsecsElapsed() / 1e9;
        std::printf("%.6f %.6f\n", wall, threadCpuSeconds() - cpu);
        std::fflush(stdout);
    }
    sqlite3_close(bare);
    return 0;
}

// The benchmark's side of the floor in a process of its own.
class OwnProcessFloor {
public:
    OwnProcessFloor(const QString &program, const QString &database)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {QStringLiteral("--own-process-floor"), database});
        m_ready = m_process.waitForStarted() && readLine() == "ready";
    }
    ~OwnProcessFloor() { stop(); }
    OwnProcessFloor(const OwnProcessFloor &) = delete;
    OwnProcessFloor &operator=(const OwnProcessFloor &) = delete;
    bool ready() const { return m_ready; }
    // Runs one floor and adds its seconds to times; false when the process
    // gave none.
    bool run(bool toPrinted, Times &times)
    {
        m_process.write(toPrinted ? "printed\n" : "unused\n");
        const QList<QByteArray> seconds = readLine().split(' ');
        bool wallOk = false;
        bool cpuOk = false;
        const double wall = seconds.value(0).toDouble(&wallOk);
        const double cpu = seconds.value(1).toDouble(&cpuOk);
        if (!wallOk || !cpuOk)
            return false;
        times.wall.push_back(wall);
        times.cpu.push_back(cpu);
        return true;
    }
    // Ends the process, which closes its connection.
    void stop()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished();
        m_ready = false;
    }

private:
    QByteArray readLine()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(600000))
                return {};
        return m_process.readLine().trimmed();
    }
    QProcess m_process;
    bool m_ready = false;
};

} // namespace

int main(int argc, char **argv)
{
    using bench_vouchers::median;
    if (argc == 3 && std::strcmp(argv[1], "--own-process-floor") == 0)
        return ownProcessFloor(argv[2]);
    QCoreApplication application(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(app::kDatabaseFile);
    provision::createDatabase(path, app::databasePassword(), true);
    db::Connection connection;
    connection.open(path, app::databasePassword());
    QElapsedTimer timer;
    timer.start();
    bench_vouchers::fillBatch(connection, QStringLiteral("MTN"), QStringLiteral("B1"), count);
    std::printf("built %lld vouchers in %.1f s\n", count, timer.nsecsElapsed() / 1e9);

    timer.restart();
    const ledger::Selection selection = ledger::selectUnused(connection, ledger::Table::LoadedPin, QStringLiteral("MTN"));
    const double select = timer.nsecsElapsed() / 1e9;

    const std::vector<QByteArray> floorSql = floorStatements();
    const Values printed = printedValues();
    const Values unused = unusedValues();

    auto layerFloor = [&](const Values &v) {
        db::CheckpointLater later(connection);
        db::Transaction transaction(connection);
        const db::Params params{QStringLiteral("MTN"), QStringLiteral("B1"), QString::fromUtf8(v.status),
                                QString::fromUtf8(v.printer0),
                                v.printer1.isNull() ? QVariant() : QVariant(QString::fromUtf8(v.printer1))};
        for (const QByteArray &sql : floorSql)
            connection.execute(QString::fromUtf8(sql), params);
        transaction.commit();
    };

    // A second connection on the same file while the first is open. It is
    // safe because SQLite opens it, as it opened the first, and nothing else
    // touches the file (the cipher reads the salt through SQLite's own
    // file): SQLite keeps one set of locks per file for the whole process,
    // so the two connections see each other's locks, and closing one keeps
    // the descriptor the other's locks hang on. Only one of them works at a
    // time, neither keeps a statement or transaction open between steps,
    // and it is closed before the first.
    sqlite3 *bare = bench_bare::open(path, app::databasePassword().toUtf8());
    auto inProcessFloor = [&](const Values &v) { bareFloor(bare, floorSql, v); };
    const bool same = bench_bare::sameSettings(connection, bare);
    // Neither connection copies the log at a commit, as db::CheckpointLater
    // has it for the floor through the layer and for the marks.
    bench_bare::exec(bare, "PRAGMA wal_autocheckpoint = 0;");

    // Before a step: the log copied and emptied, the caches dropped.
    auto settle = [&] {
        const db::Connection::Result checkpoint = connection.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (checkpoint.rows.isEmpty() || checkpoint.rows.first().value(0).toInt() != 0)
            std::printf("the log could not be emptied before a step\n");
        sqlite3_db_release_memory(connection.handle());
        if (bare)
            sqlite3_db_release_memory(bare);
        db::clearVectorState();
    };
    // A step timed into times: wall and CPU seconds.
    auto record = [&](Times &times, const auto &step) {
        settle();
        const double cpu = threadCpuSeconds();
        timer.restart();
        step();
        times.wall.push_back(timer.nsecsElapsed() / 1e9);
        times.cpu.push_back(threadCpuSeconds() - cpu);
    };

    // The first write after the load lengthens every row (a status of
    // seven letters, printer names) and splits the pages the load filled;
    // the marks of a real job pay that once. It is done here, untimed for
    // the comparison, so that every timed step finds the same pages.
    const QByteArray pagesBefore = bench_bare::value(bare, "PRAGMA page_count");
    Times firstTimes;
    record(firstTimes, [&] { inProcessFloor(printed); });
    const double first = firstTimes.wall.front();
    inProcessFloor(unused);
    const QByteArray pagesAfter = bench_bare::value(bare, "PRAGMA page_count");

    // The same floor in a process of its own, on the same file: the two
    // processes' connections see each other's locks, and the other keeps
    // no statement or transaction open between its steps.
    OwnProcessFloor own(QCoreApplication::applicationFilePath(), path);
    if (!own.ready())
        std::printf("the floor in a process of its own could not start\n");

    Times bareTimes, ownTimes, layerTimes, markTimes, backTimes;
    ledger::MarkReceipt receipt;
    for (int round = 0; round < rounds; ++round) {
        record(bareTimes, [&] { inProcessFloor(printed); });
        inProcessFloor(unused);
        if (own.ready()) {
            settle();
            Times untimed; // the step back to unused
            if (!own.run(true, ownTimes) || !own.run(false, untimed)) {
                std::printf("the floor in a process of its own failed\n");
                return 1;
            }
        }
        record(layerTimes, [&] { layerFloor(printed); });
        layerFloor(unused);
        record(markTimes, [&] { receipt = ledger::markPrinted(connection, selection.vouchers, QStringLiteral("PELNO")); });
        record(backTimes, [&] {
            db::CheckpointLater later(connection);
            ledger::takeBack(connection, receipt);
        });
        std::printf("round %d (wall s, CPU s): bare-C floor %.3f (%.3f), in a process of its own %.3f (%.3f), "
                    "through db::Connection %.3f (%.3f), marks %.3f (%.3f) = %.2f x the bare-C floor, "
                    "take back %.3f (%.3f)\n",
                    round + 1, bareTimes.wall.back(), bareTimes.cpu.back(),
                    ownTimes.wall.empty() ? 0.0 : ownTimes.wall.back(), ownTimes.cpu.empty() ? 0.0 : ownTimes.cpu.back(),
                    layerTimes.wall.back(), layerTimes.cpu.back(), markTimes.wall.back(), markTimes.cpu.back(),
                    markTimes.wall.back() / bareTimes.wall.back(), backTimes.wall.back(), backTimes.cpu.back());
        std::fflush(stdout);
    }
    own.stop();
    sqlite3_close(bare);
    bare = nullptr;

    settle();
    const ledger::Selection reprint = [&] {
        ledger::markPrinted(connection, selection.vouchers, QStringLiteral("PELNO"));
        timer.restart();
        return ledger::selectPrinted(connection, ledger::Table::LoadedPin, QStringLiteral("MTN"), QStringLiteral("B1"));
    }();
    const double selectPrinted = timer.nsecsElapsed() / 1e9;
    settle();
    timer.restart();
    ledger::markReprinted(connection, reprint.vouchers, QStringLiteral("PELNO"));
    const double remark = timer.nsecsElapsed() / 1e9;

    // Times are the medians of the rounds; a ratio is the median of the
    // rounds' own ratios, each of steps run moments apart. A step is held to
    // both bare-C floors, the one in this process and the one in a process
    // of its own, and its ratio is the higher of the two: a floor that the
    // other beats would be no floor.
    const bool hasOwn = ownTimes.wall.size() == bareTimes.wall.size();
    auto ratioTo = [&](const Times &step, const Times &reference, const std::vector<double> Times::*kind) {
        std::vector<double> ratios;
        for (size_t i = 0; i < (step.*kind).size(); ++i)
            ratios.push_back((step.*kind)[i] / (reference.*kind)[i]);
        return median(ratios);
    };
    auto ratio = [&](const Times &step, const std::vector<double> Times::*kind) {
        const double inProcess = ratioTo(step, bareTimes, kind);
        return hasOwn ? std::max(inProcess, ratioTo(step, ownTimes, kind)) : inProcess;
    };
    const double markRatio = ratio(markTimes, &Times::wall);
    std::printf("vouchers %lld, sheet rows %lld; medians of %d rounds, wall seconds (CPU seconds)%s\n",
                selection.vouchers.count(), qint64(selection.rows.size()), rounds,
                same ? "" : " (settings differ: not a floor)");
    std::printf("select unprinted   %.3f s\n", select);
    std::printf("first UPDATE after the load %.3f s (pages %s -> %s; not in the ratios)\n", first,
                pagesBefore.constData(), pagesAfter.constData());
    std::printf("bare-C floor       %.3f s (%.3f s)\n", median(bareTimes.wall), median(bareTimes.cpu));
    if (hasOwn)
        std::printf("bare-C floor in a process of its own %.3f s (%.3f s): %.2f x (%.2f x) the floor in this "
                    "process\n",
                    median(ownTimes.wall), median(ownTimes.cpu), ratioTo(ownTimes, bareTimes, &Times::wall),
                    ratioTo(ownTimes, bareTimes, &Times::cpu));
    std::printf("floor through db::Connection %.3f s (%.3f s): %.2f x (%.2f x) the bare-C floors\n",
                median(layerTimes.wall), median(layerTimes.cpu), ratio(layerTimes, &Times::wall),
                ratio(layerTimes, &Times::cpu));
    std::printf("marks (3 tables)   %.3f s (%.3f s): %.2f x (%.2f x) the bare-C floors, %.2f x (%.2f x) the floor "
                "through db::Connection; goal 1.10 x at most: %s\n",
                median(markTimes.wall), median(markTimes.cpu), markRatio, ratio(markTimes, &Times::cpu),
                ratioTo(markTimes, layerTimes, &Times::wall), ratioTo(markTimes, layerTimes, &Times::cpu),
                markRatio <= 1.10 ? "met" : "NOT MET");
    std::printf("take the marks back %.3f s (%.3f s)\n", median(backTimes.wall), median(backTimes.cpu));
    std::printf("select printed     %.3f s\n", selectPrinted);
    std::printf("re-printer marks   %.3f s\n", remark);
    std::printf("peak memory        %.0f MB\n", bench_vouchers::peakMemoryMb());
    return 0;
}
