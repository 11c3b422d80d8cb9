// The rows a job's sheets show after a flush has emptied slots of the
// batch: on every paper type and for every From up to a row's width, each
// row is shown once, in sheet order, and holds exactly the job's vouchers.
#include "PrintVouchers.h"
#include "TestSupport.h"
#include "VoucherColumns.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

ledger::VoucherSet setOf(const QString &batch, const QVector<qint64> &numbers)
{
    ledger::VoucherSet set;
    set.add(S("MTN"), batch, numbers);
    return set;
}

QVector<qint64> numbers(qint64 first, qint64 last)
{
    QVector<qint64> out;
    for (qint64 n = first; n <= last; ++n)
        out << n;
    return out;
}

// A batch state that a flush left, and the job read from it.
struct Scenario {
    const char *name;
    std::function<void(const TempAppFolder &, db::Connection &)> setUp;
    bool reprint;       // a re-print of batch F1, else a first print of the network
    const char *batch;  // the batch whose vouchers the job shows
    qint64 to;          // the range's To
    QSet<qint64> held;  // the vouchers that the job's state holds
};

QSet<qint64> setFrom(std::initializer_list<qint64> list)
{
    return QSet<qint64>(list.begin(), list.end());
}

QVector<Scenario> scenarios()
{
    return {
        // Vouchers 1-2 and 7-8 printed, the printed stock flushed: their
        // slots are empty, the first of the first row among them.
        {"printed flush, first print",
         [](const TempAppFolder &folder, db::Connection &connection) {
             insertVoucherBatch(folder, S("MTN"), S("F1"), 1, 12);
             ledger::markPrinted(connection, setOf(S("F1"), {1, 2, 7, 8}), S("Ada"));
             ledger::flush(connection, ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("F1")));
         },
         false, "F1", 12, setFrom({3, 4, 5, 6, 9, 10, 11, 12})},
        // The same, then 3-6 printed: a re-print of the batch.
        {"printed flush, re-print",
         [](const TempAppFolder &folder, db::Connection &connection) {
             insertVoucherBatch(folder, S("MTN"), S("F1"), 1, 12);
             ledger::markPrinted(connection, setOf(S("F1"), {1, 2, 7, 8}), S("Ada"));
             ledger::flush(connection, ledger::kPrinted, ledger::FlushScope::batchOf(S("MTN"), S("F1")));
             ledger::markPrinted(connection, setOf(S("F1"), numbers(3, 6)), S("Ada"));
         },
         true, "F1", 12, setFrom({3, 4, 5, 6})},
        // 2-8 printed, the loaded stock flushed: 1 and 9-12 are gone.
        {"loaded flush, re-print",
         [](const TempAppFolder &folder, db::Connection &connection) {
             insertVoucherBatch(folder, S("MTN"), S("F1"), 1, 12);
             ledger::markPrinted(connection, setOf(S("F1"), numbers(2, 8)), S("Ada"));
             ledger::flush(connection, ledger::kUnused, ledger::FlushScope::batchOf(S("MTN"), S("F1")));
         },
         true, "F1", 8, setFrom({2, 3, 4, 5, 6, 7, 8})},
        // The same, then a new batch of the network loaded and printed.
        {"loaded flush, first print",
         [](const TempAppFolder &folder, db::Connection &connection) {
             insertVoucherBatch(folder, S("MTN"), S("F1"), 1, 12);
             ledger::markPrinted(connection, setOf(S("F1"), numbers(2, 8)), S("Ada"));
             ledger::flush(connection, ledger::kUnused, ledger::FlushScope::batchOf(S("MTN"), S("F1")));
             insertVoucherBatch(folder, S("MTN"), S("F2"), 1, 12);
         },
         false, "F2", 12, setFrom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
    };
}

TEST(SheetsAfterFlush, EveryPaperTypeAndLowFromShowsEachRowOnceWithExactlyTheJobsVouchers)
{
    for (const Scenario &scenario : scenarios()) {
        TempAppFolder folder;
        auto connection = folder.connect();
        scenario.setUp(folder, *connection);
        for (const QString &paper : printing::paperTypes()) {
            const ledger::Table table = printing::voucherTable(paper);
            for (int from = 1; from <= ledger::slotsOf(table); ++from) {
                SCOPED_TRACE(QStringLiteral("%1, %2, From %3").arg(S(scenario.name), paper).arg(from).toStdString());
                const ledger::NumberRange range{from, scenario.to};
                auto selection = std::make_shared<ledger::Selection>(
                    scenario.reprint
                        ? ledger::selectPrinted(*connection, table, S("MTN"), S(scenario.batch), range)
                        : ledger::selectUnused(*connection, table, S("MTN"), range));
                QSet<qint64> expected;
                for (qint64 n : scenario.held)
                    if (n >= from && n <= scenario.to)
                        expected.insert(n);
                EXPECT_EQ(selection->vouchers.count(), expected.size());

                // What the report reads, row by row.
                printing::SheetRows rows(connection, selection);
                const QStringList columns = rows.columns();
                const auto read = rows.rows(0, rows.rowCount());
                ASSERT_EQ(read.size(), rows.rowCount());
                QSet<qint64> rowIds;
                QVector<qint64> shown;
                for (const QVariantList &row : read) {
                    EXPECT_FALSE(rowIds.contains(row.at(columns.indexOf(S("sheet_row"))).toLongLong()))
                        << "a row is shown twice";
                    rowIds.insert(row.at(columns.indexOf(S("sheet_row"))).toLongLong());
                    int onRow = 0;
                    for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
                        const qint64 n = row.at(columns.indexOf(ledger::column("counta", slot))).toLongLong();
                        const QString pin = row.at(columns.indexOf(ledger::column("RPin", slot))).toString();
                        if (n == 0) {
                            EXPECT_EQ(pin.trimmed(), QString()) << "an empty slot holds a PIN";
                            continue;
                        }
                        ++onRow;
                        shown << n;
                        EXPECT_EQ(pin, QStringLiteral("PIN-%1-%2").arg(S(scenario.batch)).arg(n));
                    }
                    EXPECT_GT(onRow, 0) << "a row without a voucher of the job";
                }
                EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "vouchers out of sheet order";
                EXPECT_EQ(QSet<qint64>(shown.begin(), shown.end()), expected);
                EXPECT_EQ(shown.size(), expected.size()) << "a voucher is shown twice";
            }
        }
    }
}

} // namespace
