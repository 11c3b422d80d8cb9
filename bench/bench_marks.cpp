// The printed marks of a PRINT ALL job of 1,000,000 vouchers: selecting the
// job's vouchers, committing the marks in all three tables, and taking them
// back. Each step runs once on the same database, as an operator's job does.
// The floor beside the marks is a bare UPDATE of the same slot columns of the
// same rows, committed as the marks are, with no check and no count: what
// the marks cannot be faster than.
#include "AppDb.h"
#include "BenchVouchers.h"
#include "Provision.h"
#include "VoucherLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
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

    // The floor: every slot of the batch set to the status (and the first
    // two slots' printers) in all three tables, one transaction.
    auto bareUpdate = [&](const QString &status, const QVariant &printer0, const QVariant &printer1) {
        db::CheckpointLater later(connection);
        db::Transaction transaction(connection);
        for (const ledger::Table table : ledger::kTables) {
            QStringList sets;
            for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
                sets << QStringLiteral("%1 = ?3").arg(ledger::column("pstatus", slot));
                if (slot < ledger::kSlotsWithPrinter)
                    sets << QStringLiteral("%1 = %2").arg(ledger::column("printedby", slot),
                                                          slot == 0 ? QStringLiteral("?4") : QStringLiteral("?5"));
            }
            connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE tnetwork = ?1 AND indexrt = ?2")
                                   .arg(ledger::tableName(table), sets.join(QStringLiteral(", "))),
                               {QStringLiteral("MTN"), QStringLiteral("B1"), status, printer0, printer1});
        }
        transaction.commit();
    };
    // Floor and marks twice each, alternating on the same database; the
    // better of each pair counts.
    double floor = 1e9;
    double mark = 1e9;
    double back = 1e9;
    ledger::MarkReceipt receipt;
    for (int round = 0; round < 2; ++round) {
        timer.restart();
        bareUpdate(ledger::kPrinted, QStringLiteral("PELNO"), QStringLiteral("PELNO"));
        floor = std::min(floor, timer.nsecsElapsed() / 1e9);
        bareUpdate(ledger::kUnused, ledger::kNil, QVariant());
        timer.restart();
        receipt = ledger::markPrinted(connection, selection.vouchers, QStringLiteral("PELNO"));
        mark = std::min(mark, timer.nsecsElapsed() / 1e9);
        timer.restart();
        ledger::takeBack(connection, receipt);
        back = std::min(back, timer.nsecsElapsed() / 1e9);
    }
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
    std::printf("bare UPDATE floor  %.3f s\n", floor);
    std::printf("marks (3 tables)   %.3f s  (%.2f x the floor)\n", mark, mark / floor);
    std::printf("take the marks back %.3f s\n", back);
    std::printf("select printed     %.3f s\n", selectPrinted);
    std::printf("re-printer marks   %.3f s\n", remark);
    std::printf("peak memory        %.0f MB\n", bench_vouchers::peakMemoryMb());
    return 0;
}
