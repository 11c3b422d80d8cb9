// The printed marks of a PRINT ALL job of 1,000,000 vouchers: selecting the
// job's vouchers, committing the marks in all three tables, and taking them
// back. Each step runs once on the same database, as an operator's job does.
#include "AppDb.h"
#include "BenchVouchers.h"
#include "Provision.h"
#include "VoucherLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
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
    timer.restart();
    const ledger::MarkReceipt receipt = ledger::markPrinted(connection, selection.vouchers, QStringLiteral("PELNO"));
    const double mark = timer.nsecsElapsed() / 1e9;
    timer.restart();
    ledger::takeBack(connection, receipt);
    const double back = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const ledger::Selection reprint = [&] {
        ledger::markPrinted(connection, selection.vouchers, QStringLiteral("PELNO"));
        timer.restart();
        return ledger::selectPrinted(connection, ledger::Table::LoadedPin, QStringLiteral("MTN"), QStringLiteral("B1"));
    }();
    const double selectPrinted = timer.nsecsElapsed() / 1e9;
    timer.restart();
    ledger::markReprinted(connection, reprint.vouchers, QStringLiteral("PELNO"));
    const double remark = timer.nsecsElapsed() / 1e9;

    std::printf("vouchers %lld, sheet rows %lld\n", selection.vouchers.count(), qint64(selection.rows.size()));
    std::printf("select unprinted   %.3f s\n", select);
    std::printf("marks (3 tables)   %.3f s\n", mark);
    std::printf("take the marks back %.3f s\n", back);
    std::printf("select printed     %.3f s\n", selectPrinted);
    std::printf("re-printer marks   %.3f s\n", remark);
    std::printf("peak memory        %.0f MB\n", bench_vouchers::peakMemoryMb());
    return 0;
}
