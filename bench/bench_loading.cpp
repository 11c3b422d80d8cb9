// Load speed: a 100,000-voucher PIN file loaded into the three voucher
// tables by one load pass, beside the floor of a plain prepared-statement
// insert of the same rows with the SQLite C API alone. Before the timings,
// the peak memory of a load of 100,000 and of 1,000,000 records, each
// measured in a child process.
// The loads and the floor alternate, five of each (load, floor, load,
// floor, ...), each into a fresh copy of the same empty database; at the
// end, the median of each and the median of the pairs' ratios.
#include "AppDb.h"
#include "BareSqlite.h"
#include "BenchVouchers.h"
#include "LoadJob.h"
#include "PinRegister.h"
#include "Provision.h"
#include "VectorState.h"
#include "VoucherLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kVouchers = 100000;

constexpr int kRounds = 5;

QTemporaryDir *g_dir = nullptr;
QString g_template; // an empty database, copied for every run
QString g_file;     // the 100,000-record file
QByteArray g_rawKey;  // the raw key of the template (and of its copies)
// The file's records, parsed, as the texts the floor binds: reference,
// PIN, serial and denomination of each voucher.
struct FloorRecord {
    QByteArray indexNo, pin, serial, denom;
};
std::vector<FloorRecord> g_records;
std::vector<double> g_loads;  // seconds of each load, in turn
std::vector<double> g_floors; // and of each floor

QString path(const QString &name)
{
    return g_dir->filePath(name);
}

// An AIRTEL file: 16-digit PIN, serial, seven-digit amount.
QString writePinFile(const QString &name, qint64 count)
{
    const QString file = path(name);
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray line;
    for (qint64 i = 1; i <= count; ++i) {
        line = QByteArray::number(7000000000000000LL + i) + ',' + QByteArray::number(100000000000LL + i) + ",0000100\r\n";
        out.write(line);
    }
    return file;
}

QString freshDatabase()
{
    const QString db = path(QStringLiteral("run.kemb"));
    QFile::remove(db);
    QFile::copy(g_template, db);
    return db;
}

loading::PassResult loadInto(const QString &database, const QString &file)
{
    db::Connection connection;
    connection.open(database, app::databasePassword());
    loading::PinFileReader reader;
    reader.open(file, nullptr);
    loading::PassRequest request;
    request.network = QStringLiteral("AIRTEL");
    request.batch = QStringLiteral("BENCH");
    request.loader = QStringLiteral("Admin");
    request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 0, 0));
    return loading::runLoadPass(connection, reader, request);
}

void BM_LoadPassThreeTables(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = freshDatabase();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const loading::PassResult result = loadInto(db, g_file);
        g_loads.push_back(clock.nsecsElapsed() / 1e9);
        if (result.stored != kVouchers)
            state.SkipWithError("the load did not store every voucher");
    }
    state.SetItemsProcessed(state.iterations() * kVouchers);
}

// The same rows written whole with the C API alone, one prepared INSERT
// per table, with the records already parsed: what the storage alone costs
// on the connection the program would have, opened and closed within the
// time as the load pass opens and closes its own.
void BM_PlainInsertFloor(benchmark::State &state)
{
    const std::vector<FloorRecord> &records = g_records;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = freshDatabase();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        db::clearVectorState();
        sqlite3 *handle = bench_bare::open(db, g_rawKey);
        bench_bare::exec(handle, "BEGIN IMMEDIATE");
        for (const ledger::Table table : ledger::kTables) {
            const int perRow = ledger::slotsOf(table);
            QString columns = QStringLiteral("tnetwork,indexrt,lstatus,printedby,rprintedby");
            QString values = QStringLiteral("'AIRTEL','BENCH','Latest','Nil','Nil'");
            for (int k = 0; k < perRow; ++k) {
                const QString s = k == 0 ? QString() : QString::number(k);
                columns += QStringLiteral(",indexno%1,RPin%1,serial%1,ldate%1,ltime%1,denom%1,loadby%1,counta%1,pstatus%1")
                               .arg(s);
                values += QStringLiteral(",?,?,?,'12/12/2026','02:00:00 PM',?,'Admin',?,'Unused'");
            }
            const QByteArray sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(ledger::tableName(table), columns, values).toUtf8();
            sqlite3_stmt *insert = nullptr;
            if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &insert, nullptr) != SQLITE_OK)
                bench_bare::fail("prepare", handle);
            for (size_t first = 0; first < records.size(); first += size_t(perRow)) {
                for (int k = 0; k < perRow; ++k) {
                    const size_t i = qMin(first + size_t(k), records.size() - 1);
                    const FloorRecord &r = records[i];
                    const int base = k * 5;
                    sqlite3_bind_text(insert, base + 1, r.indexNo.constData(), int(r.indexNo.size()), SQLITE_STATIC);
                    sqlite3_bind_text(insert, base + 2, r.pin.constData(), int(r.pin.size()), SQLITE_STATIC);
                    sqlite3_bind_text(insert, base + 3, r.serial.constData(), int(r.serial.size()), SQLITE_STATIC);
                    sqlite3_bind_text(insert, base + 4, r.denom.constData(), int(r.denom.size()), SQLITE_STATIC);
                    sqlite3_bind_int64(insert, base + 5, qint64(i + 1));
                }
                if (sqlite3_step(insert) != SQLITE_DONE)
                    bench_bare::fail("insert", handle);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        bench_bare::exec(handle, "COMMIT");
        sqlite3_close(handle);
        g_floors.push_back(clock.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kVouchers);
}

// Loads count records in a child process and returns its peak resident
// memory in KiB, or -1.
long peakMemoryOfLoad(qint64 count)
{
    const QString file = writePinFile(QStringLiteral("mem-%1.txt").arg(count), count);
    const QString db = path(QStringLiteral("mem-%1.kemb").arg(count));
    QFile::copy(g_template, db);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const loading::PassResult result = loadInto(db, file);
        rusage own{};
        getrusage(RUSAGE_SELF, &own);
        std::printf("  child: stored %lld, own peak %ld KiB\n", static_cast<long long>(result.stored), own.ru_maxrss);
        std::fflush(stdout);
        _exit(result.stored == count ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    QFile::remove(file);
    QFile::remove(db);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ledger::setRegisterKey(app::databasePassword());
    QTemporaryDir dir;
    g_dir = &dir;
    g_template = path(QStringLiteral("template.kemb"));
    provision::createDatabase(g_template, app::databasePassword(), true);
    g_file = writePinFile(QStringLiteral("pins.txt"), kVouchers);

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("peak memory of this process before the loads: %ld KiB\n", self.ru_maxrss);
    for (const qint64 count : {kVouchers, qint64(1000000)}) {
        QElapsedTimer timer;
        timer.start();
        const long kib = peakMemoryOfLoad(count);
        std::printf("peak memory of a load of %lld records: %ld KiB (%.1f s)\n", static_cast<long long>(count), kib,
                    timer.nsecsElapsed() / 1e9);
    }

    {
        loading::PinFileReader reader;
        reader.open(g_file, nullptr);
        for (qint64 n = 1; !reader.atEnd(); ++n) {
            const loading::PinRecord record = *loading::parsePinRecord(
                loading::Variant::AllDigits, QStringLiteral("AIRTEL"), loading::Pass::All, reader.readLine());
            g_records.push_back({QStringLiteral("BENCH-%1").arg(n).toUtf8(), record.pin.toUtf8(),
                                 record.serial.toUtf8(), record.denom.toUtf8()});
        }
    }
    // Derived once, as the program derives it once per process; read while
    // no connection has the template open.
    g_rawKey = bench_bare::rawKey(g_template, app::databasePassword());
    // Registered in turn, so that they run in turn.
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("BM_LoadPassThreeTables", BM_LoadPassThreeTables)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_PlainInsertFloor", BM_PlainInsertFloor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_loads.empty() && g_loads.size() == g_floors.size()) {
        using bench_vouchers::median;
        std::vector<double> ratios;
        for (size_t i = 0; i < g_loads.size(); ++i)
            ratios.push_back(g_loads[i] / g_floors[i]);
        std::printf("load pass %.0f ms, plain insert floor %.0f ms (medians of %zu runs each, alternating): "
                    "%.2f x the floor\n",
                    median(g_loads) * 1000, median(g_floors) * 1000, g_loads.size(), median(ratios));
    }
    return 0;
}
