// Load speed: a 100,000-voucher PIN file loaded into the three voucher
// tables by one load pass, beside the floor of a plain prepared-statement
// insert of the same rows. Before the timings, the peak memory of a load of
// 100,000 and of 1,000,000 records, each measured in a child process.
// The loads and the floor alternate, five of each (load, floor, load,
// floor, ...), each into a fresh copy of the same empty database; at the
// end, the median of each and the median of the pairs' ratios.
#include "AppDb.h"
#include "Database.h"
#include "LoadJob.h"
#include "PinRegister.h"
#include "PreparedStatement.h"
#include "Provision.h"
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
std::vector<loading::PinRecord> g_records; // its records, parsed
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

// The same rows written whole, one prepared INSERT per table, with the
// records already parsed: what the storage alone costs.
void BM_PlainInsertFloor(benchmark::State &state)
{
    const std::vector<loading::PinRecord> &records = g_records;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = freshDatabase();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        db::Connection connection;
        connection.open(db, app::databasePassword());
        db::Transaction transaction(connection);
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
            ledger::PreparedStatement insert(
                connection,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(ledger::tableName(table), columns, values));
            for (size_t first = 0; first < records.size(); first += size_t(perRow)) {
                for (int k = 0; k < perRow; ++k) {
                    const size_t i = qMin(first + size_t(k), records.size() - 1);
                    const int base = k * 5;
                    insert.bind(base + 1, QStringLiteral("BENCH-%1").arg(i + 1));
                    insert.bind(base + 2, records[i].pin);
                    insert.bind(base + 3, records[i].serial);
                    insert.bind(base + 4, records[i].denom);
                    insert.bind(base + 5, qint64(i + 1));
                }
                insert.run();
            }
        }
        transaction.commit();
        // Closed within the time, as the load pass closes its own.
        connection.close();
        g_floors.push_back(clock.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kVouchers);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
        while (!reader.atEnd())
            g_records.push_back(*loading::parsePinRecord(loading::Variant::AllDigits, QStringLiteral("AIRTEL"),
                                                         loading::Pass::All, reader.readLine()));
    }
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
        std::vector<double> ratios;
        for (size_t i = 0; i < g_loads.size(); ++i)
            ratios.push_back(g_loads[i] / g_floors[i]);
        std::printf("load pass %.0f ms, plain insert floor %.0f ms (medians of %zu runs each, alternating): "
                    "%.2f x the floor\n",
                    median(g_loads) * 1000, median(g_floors) * 1000, g_loads.size(), median(ratios));
    }
    return 0;
}
