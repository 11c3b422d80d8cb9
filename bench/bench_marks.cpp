// The printed marks of a PRINT ALL job of 1,000,000 vouchers: selecting the
// job's vouchers, committing the marks in all three tables, and taking them
// back, beside two floors:
// - the bare-C floor, what the marks are held to: the same slot columns of
//   the same rows set by a bare UPDATE, committed in one transaction, on a
//   connection of this benchmark's own, opened and keyed with the C API
//   alone and given the settings the program's connection has;
// - the same bare UPDATE run through db::Connection, which shows what the
//   connection layer itself costs.
//
//   build/bench/bench_marks [vouchers [rounds]]
//
// The four steps run in turn, round after round, on the same database, and
// the median of each counts. Every step starts alike: the log copied into
// the database file and emptied, no page in either connection's cache, and
// none of them copies the log at its commit (the program leaves that to a
// later checkpoint). Goal: the marks within 1.10 times the bare-C floor.
#include "AppDb.h"
#include "BareSqlite.h"
#include "BenchVouchers.h"
#include "Provision.h"
#include "VoucherLedger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    using bench_vouchers::median;
    QCoreApplication application(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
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

    // The floor's statements: every slot of the batch set to the status
    // (?3) and the first two slots' printers (?4, ?5), one per table.
    QStringList floorSql;
    for (const ledger::Table table : ledger::kTables) {
        QStringList sets;
        for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
            sets << QStringLiteral("%1 = ?3").arg(ledger::column("pstatus", slot));
            if (slot < ledger::kSlotsWithPrinter)
                sets << QStringLiteral("%1 = %2").arg(ledger::column("printedby", slot),
                                                      slot == 0 ? QStringLiteral("?4") : QStringLiteral("?5"));
        }
        floorSql << QStringLiteral("UPDATE %1 SET %2 WHERE tnetwork = ?1 AND indexrt = ?2")
                        .arg(ledger::tableName(table), sets.join(QStringLiteral(", ")));
    }
    // Marked as printed, or back to what a load leaves: "Nil" as the first
    // printer, none as the second.
    struct Values {
        QByteArray status, printer0, printer1;
    };
    const Values printed{ledger::kPrinted.toUtf8(), QByteArrayLiteral("PELNO"), QByteArrayLiteral("PELNO")};
    const Values unused{ledger::kUnused.toUtf8(), ledger::kNil.toUtf8(), QByteArray()};

    auto layerFloor = [&](const Values &v) {
        db::CheckpointLater later(connection);
        db::Transaction transaction(connection);
        for (const QString &sql : std::as_const(floorSql))
            connection.execute(sql, {QStringLiteral("MTN"), QStringLiteral("B1"), QString::fromUtf8(v.status),
                                     QString::fromUtf8(v.printer0),
                                     v.printer1.isNull() ? QVariant() : QVariant(QString::fromUtf8(v.printer1))});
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
    std::vector<QByteArray> bareSql;
    for (const QString &sql : std::as_const(floorSql))
        bareSql.push_back(sql.toUtf8());
    auto bareFloor = [&](const Values &v) {
        bench_bare::exec(bare, "BEGIN IMMEDIATE");
        for (const QByteArray &sql : bareSql) {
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
            if (sqlite3_step(stmt) != SQLITE_DONE)
                bench_bare::fail("update", bare);
            sqlite3_finalize(stmt);
        }
        bench_bare::exec(bare, "COMMIT");
    };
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
    };
    auto timed = [&](const auto &step) {
        settle();
        timer.restart();
        step();
        return timer.nsecsElapsed() / 1e9;
    };

    // The first write after the load lengthens every row (a status of
    // seven letters, printer names) and splits the pages the load filled;
    // the marks of a real job pay that once. It is done here, untimed for
    // the comparison, so that every timed step finds the same pages.
    const QByteArray pagesBefore = bench_bare::value(bare, "PRAGMA page_count");
    const double first = timed([&] { bareFloor(printed); });
    bareFloor(unused);
    const QByteArray pagesAfter = bench_bare::value(bare, "PRAGMA page_count");

    std::vector<double> bareTimes, layerTimes, markTimes, backTimes;
    ledger::MarkReceipt receipt;
    for (int round = 0; round < rounds; ++round) {
        bareTimes.push_back(timed([&] { bareFloor(printed); }));
        bareFloor(unused);
        layerTimes.push_back(timed([&] { layerFloor(printed); }));
        layerFloor(unused);
        markTimes.push_back(
            timed([&] { receipt = ledger::markPrinted(connection, selection.vouchers, QStringLiteral("PELNO")); }));
        backTimes.push_back(timed([&] {
            db::CheckpointLater later(connection);
            ledger::takeBack(connection, receipt);
        }));
        std::printf("round %d: bare-C floor %.3f s, through db::Connection %.3f s, marks %.3f s (%.2f x), take back "
                    "%.3f s\n",
                    round + 1, bareTimes.back(), layerTimes.back(), markTimes.back(),
                    markTimes.back() / bareTimes.back(), backTimes.back());
        std::fflush(stdout);
    }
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
    // rounds' own ratios, each of steps run moments apart.
    std::vector<double> layerRatios, markRatios, markLayerRatios;
    for (size_t i = 0; i < bareTimes.size(); ++i) {
        layerRatios.push_back(layerTimes[i] / bareTimes[i]);
        markRatios.push_back(markTimes[i] / bareTimes[i]);
        markLayerRatios.push_back(markTimes[i] / layerTimes[i]);
    }
    std::printf("vouchers %lld, sheet rows %lld; medians of %d rounds%s\n", selection.vouchers.count(),
                qint64(selection.rows.size()), rounds, same ? "" : " (settings differ: not a floor)");
    std::printf("select unprinted   %.3f s\n", select);
    std::printf("first UPDATE after the load %.3f s (pages %s -> %s; not in the ratios)\n", first,
                pagesBefore.constData(), pagesAfter.constData());
    std::printf("bare-C floor       %.3f s\n", median(bareTimes));
    std::printf("floor through db::Connection %.3f s  (%.2f x the bare-C floor)\n", median(layerTimes),
                median(layerRatios));
    std::printf("marks (3 tables)   %.3f s  (%.2f x the bare-C floor, %.2f x the floor through db::Connection)\n",
                median(markTimes), median(markRatios), median(markLayerRatios));
    std::printf("take the marks back %.3f s\n", median(backTimes));
    std::printf("select printed     %.3f s\n", selectPrinted);
    std::printf("re-printer marks   %.3f s\n", remark);
    std::printf("peak memory        %.0f MB\n", bench_vouchers::peakMemoryMb());
    return 0;
}
