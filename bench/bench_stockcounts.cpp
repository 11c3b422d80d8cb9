// One recount of the main window's twelve stock counts on a database holding
// 1,000,000 vouchers (500,000 LoadedPin rows of two vouchers each).
#include "AppDb.h"
#include "Database.h"
#include "Provision.h"
#include "StockCounts.h"
#include "VoucherTally.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Per network: an older batch of 80,000 vouchers, all printed, and a latest
// batch of about 86,666 vouchers of which the first 50,000 are printed.
void fill(db::Connection &connection)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral(
        "INSERT INTO LoadedPin (tnetwork, indexrt, lstatus, printedby, printedby1, RPrintedby, RPrintedby1,"
        " indexno, RPin, serial, ldate, ltime, denom, loadby, counta, pstatus,"
        " indexno1, RPin1, serial1, ldate1, ltime1, denom1, loadby1, counta1, pstatus1)"
        " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499999),"
        " r AS (SELECT i, i % 6 AS net, i / 6 AS k FROM n),"
        " v AS (SELECT i, CASE net WHEN 0 THEN 'MTN' WHEN 1 THEN 'AIRTEL' WHEN 2 THEN 'ETISALAT' WHEN 3 THEN 'GLO'"
        "  WHEN 4 THEN 'VISAFONE' ELSE 'STARCOMMS' END AS net, k < 40000 AS older,"
        "  CASE WHEN k < 40000 THEN k ELSE k - 40000 END AS row FROM r)"
        " SELECT net, net || CASE WHEN older THEN '-A' ELSE '-B' END,"
        "  CASE WHEN older THEN 'Older' ELSE 'Latest' END, 'PELNO', 'PELNO', 'Nil', 'Nil',"
        "  net || '-' || (2 * row + 1), printf('%016d', i * 2), printf('%012d', i * 2), '12/12/2026', '14:05:09',"
        "  '500', 'PELNO', 2 * row + 1, CASE WHEN older OR row < 25000 THEN 'Printed' ELSE 'Unused' END,"
        "  net || '-' || (2 * row + 2), printf('%016d', i * 2 + 1), printf('%012d', i * 2 + 1), '12/12/2026',"
        "  '14:05:09', '500', 'PELNO', 2 * row + 2,"
        "  CASE WHEN older OR row < 25000 THEN 'Printed' ELSE 'Unused' END"
        " FROM v"));
    // Rows written behind the ledger's back: the tally the counts read is
    // counted afresh, as the ledger's own writes would have kept it.
    ledger::recountTally(connection);
    transaction.commit();
}

void BM_Recount(benchmark::State &state)
{
    for (auto _ : state) {
        const stock_counts::Counts counts = stock_counts::recount();
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_Recount)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(app::kDatabaseFile);
    provision::createDatabase(path, app::databasePassword(), true);
    app::setAppFolder(dir.path());
    {
        QElapsedTimer timer;
        timer.start();
        db::Connection connection;
        connection.open(path, app::databasePassword());
        fill(connection);
        std::printf("built 1,000,000 vouchers in %.1f s\n", timer.nsecsElapsed() / 1e9);
    }
    // The counts the window would show, as a check of the data.
    const stock_counts::Counts counts = stock_counts::recount();
    for (size_t i = 0; i < stock_counts::kNetworks.size(); ++i) {
        std::printf("%-9s unprinted %6d printed %6d\n", qPrintable(stock_counts::kNetworks[i]), counts.unprinted[i],
                    counts.printed[i]);
        // Counts of nothing would time nothing.
        if (counts.unprinted[i] == 0 || counts.printed[i] == 0) {
            std::fprintf(stderr, "the database holds no vouchers to count\n");
            return 1;
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
