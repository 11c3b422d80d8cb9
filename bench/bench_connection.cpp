// OpenConnection speed: the first open derives the key from the passphrase;
// every later open reuses it.
#include "AppDb.h"
#include "Database.h"
#include "Provision.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
QTemporaryDir *g_dir = nullptr;

void BM_OpenConnection(benchmark::State &state)
{
    for (auto _ : state) {
        app::OpenConnection();
        benchmark::DoNotOptimize(app::AppConnection().get());
    }
}
BENCHMARK(BM_OpenConnection)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    provision::createDatabase(dir.filePath(app::kDatabaseFile), app::databasePassword(), true);
    app::setAppFolder(dir.path());
    // Provisioning derived the key already; a fresh file of another salt
    // shows the cost of a first open.
    QTemporaryDir other;
    provision::createDatabase(other.filePath(app::kDatabaseFile), QStringLiteral("first-open"), true);
    QElapsedTimer timer;
    timer.start();
    db::Connection first;
    first.open(other.filePath(app::kDatabaseFile), QStringLiteral("first-open"));
    std::printf("first open with key derivation: %.2f ms\n", timer.nsecsElapsed() / 1e6);
    first.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
