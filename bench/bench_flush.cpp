// Flush speed: one batch of 100,000 vouchers flushed from a database of
// 1,000,000 vouchers (ten batches of 100,000 loaded by the load pass, so the
// three voucher tables, the tally and the PIN register are full), as loaded
// stock (its PINs leave the register) and as printed stock. Each run starts
// from a copy of the same database.
#include "AppDb.h"
#include "Database.h"
#include "LoadJob.h"
#include "PinRegister.h"
#include "Provision.h"
#include "VoucherLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr qint64 kBatch = 100000;
constexpr int kBatches = 10;

QTemporaryDir *g_dir = nullptr;
QString g_template; // the database of 1,000,000 vouchers

QString path(const QString &name)
{
    return g_dir->filePath(name);
}

// An AIRTEL file of count records whose PINs start after first.
QString writePinFile(qint64 first, qint64 count)
{
    const QString file = path(QStringLiteral("pins.txt"));
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (qint64 i = first + 1; i <= first + count; ++i)
        out.write(QByteArray::number(7000000000000000LL + i) + ',' + QByteArray::number(100000000000LL + i)
                  + ",0000100\r\n");
    return file;
}

// Ten AIRTEL batches B0..B9; every batch but the last is printed whole, the
// last (the latest) holds 100,000 unprinted vouchers; batch B4 is the one
// flushed, printed in its first half.
void build(const QString &database)
{
    provision::createDatabase(database, app::databasePassword(), true);
    db::Connection connection;
    connection.open(database, app::databasePassword());
    for (int b = 0; b < kBatches; ++b) {
        const QString batch = QStringLiteral("B%1").arg(b);
        loading::PinFileReader reader;
        reader.open(writePinFile(b * kBatch, kBatch), nullptr);
        loading::PassRequest request;
        request.network = QStringLiteral("AIRTEL");
        request.batch = batch;
        request.loader = QStringLiteral("Admin");
        request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 0, 0));
        loading::runLoadPass(connection, reader, request);
        if (b == kBatches - 1)
            break;
        QVector<qint64> numbers;
        const qint64 printed = b == 4 ? kBatch / 2 : kBatch;
        for (qint64 n = 1; n <= printed; ++n)
            numbers << n;
        ledger::VoucherSet set;
        set.add(QStringLiteral("AIRTEL"), batch, numbers);
        ledger::markPrinted(connection, set, QStringLiteral("Admin"));
    }
}

QString freshDatabase()
{
    const QString db = path(QStringLiteral("run.kemb"));
    QFile::remove(db);
    QFile::copy(g_template, db);
    return db;
}

void runFlush(benchmark::State &state, const QString &status, const QString &batch, qint64 expected)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = freshDatabase();
        db::Connection connection;
        connection.open(db, app::databasePassword());
        state.ResumeTiming();
        const qint64 removed =
            ledger::flush(connection, status, ledger::FlushScope::batchOf(QStringLiteral("AIRTEL"), batch));
        if (removed != expected)
            state.SkipWithError("the flush did not remove the batch's vouchers");
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

// A whole batch of 100,000: the unprinted latest batch B9 (whose PINs all
// leave the register), and the printed batch B3.
void BM_FlushLoadedBatch(benchmark::State &state)
{
    runFlush(state, ledger::kUnused, QStringLiteral("B9"), kBatch);
}
BENCHMARK(BM_FlushLoadedBatch)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FlushPrintedBatch(benchmark::State &state)
{
    runFlush(state, ledger::kPrinted, QStringLiteral("B3"), kBatch);
}
BENCHMARK(BM_FlushPrintedBatch)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// B4, half printed: each flush removes 50,000 vouchers and empties slots of
// the rows where the halves meet.
void BM_FlushLoadedHalfBatch(benchmark::State &state)
{
    runFlush(state, ledger::kUnused, QStringLiteral("B4"), kBatch / 2);
}
BENCHMARK(BM_FlushLoadedHalfBatch)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FlushPrintedHalfBatch(benchmark::State &state)
{
    runFlush(state, ledger::kPrinted, QStringLiteral("B4"), kBatch / 2);
}
BENCHMARK(BM_FlushPrintedHalfBatch)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ledger::setRegisterKey(app::databasePassword());
    QTemporaryDir dir;
    g_dir = &dir;
    g_template = path(QStringLiteral("template.kemb"));
    QElapsedTimer timer;
    timer.start();
    build(g_template);
    std::printf("database of %lld vouchers built in %.1f s\n", static_cast<long long>(kBatch * kBatches),
                timer.elapsed() / 1000.0);
    app::setAppFolder(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
