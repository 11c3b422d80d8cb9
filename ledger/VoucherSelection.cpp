#include "VoucherSelection.h"

#include "LedgerRows.h"
#include "VoucherColumns.h"

#include <QSet>

#include <algorithm>

namespace ledger {

namespace {

// Reads the rows of one batch in table that hold a voucher numbered within
// range (all when none) in the wanted print state, and adds them to the
// selection. Rows hold consecutive numbers, so a row with a voucher from..to
// starts between from - (slots - 1) and to; a row whose first slot a flush
// emptied starts at 0. Whatever the rows hold, the selection names each row
// and each voucher number of the batch once: a number that a second slot
// holds again (rows written by other means than a load) is not shown there.
void selectBatch(db::Connection &connection, Selection &selection, const QString &network, const QString &batch,
                 const QString &status, std::optional<NumberRange> range)
{
    const int slotCount = slotsOf(selection.table);
    QString columns = QStringLiteral("rowid");
    for (int slot = 0; slot < slotCount; ++slot)
        columns += QStringLiteral(", %1, %2").arg(column("counta", slot), column("pstatus", slot));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE tnetwork = ?1 AND indexrt = ?2")
                      .arg(columns, tableName(selection.table));
    db::Params params{network, batch};
    if (range) {
        sql = selectWithin(selection.table, columns);
        params << range->from << range->to;
    }
    // A row with the numbers of its slots in the wanted state (0 elsewhere),
    // ordered by the lowest of them.
    struct Found {
        qint64 key = 0;
        qint64 rowid = 0;
        qint64 numbers[4] = {0, 0, 0, 0};
    };
    QVector<Found> found;
    db::Cursor cursor(connection, sql, params);
    while (cursor.next()) {
        Found row;
        row.rowid = cursor.integer(0);
        for (int slot = 0; slot < slotCount; ++slot) {
            const qint64 number = cursor.integer(1 + slot * 2);
            if (number <= 0 || !isStatus(cursor.text(2 + slot * 2), status))
                continue;
            if (range && (number < range->from || number > range->to))
                continue;
            row.numbers[slot] = number;
            if (row.key == 0 || number < row.key)
                row.key = number;
        }
        if (row.key > 0)
            found.append(row);
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.key != b.key ? a.key < b.key : a.rowid < b.rowid;
    });
    QSet<qint64> rows;
    QSet<qint64> shown;
    QVector<qint64> numbers;
    for (const Found &f : std::as_const(found)) {
        // A sheet shows a row a single time, and a voucher on one row only.
        if (rows.contains(f.rowid))
            continue;
        SheetRow row{f.rowid, 0};
        for (int slot = 0; slot < slotCount; ++slot) {
            const qint64 number = f.numbers[slot];
            if (number == 0 || shown.contains(number))
                continue;
            shown.insert(number);
            numbers.append(number);
            row.shown |= quint8(1u << slot);
        }
        if (!row.shown)
            continue;
        rows.insert(f.rowid);
        selection.rows.append(row);
    }
    if (!numbers.isEmpty())
        selection.vouchers.add(network, batch, numbers);
}

} // namespace

Selection selectUnused(db::Connection &connection, Table table, const QString &network,
                       std::optional<NumberRange> range)
{
    Selection selection;
    selection.table = table;
    // A batch can have tally rows of several load states (rows written by
    // hand or by an older program): each batch is selected once, and batches
    // are told apart as the database tells them apart, so that no batch
    // with vouchers to print is left out.
    QStringList batches;
    for (const BatchTally &t : tallies(connection, network))
        if (t.unused > 0 && !holdsText(batches, t.batch))
            batches << t.batch;
    for (const QString &batch : std::as_const(batches))
        selectBatch(connection, selection, network, batch, kUnused, range);
    return selection;
}

Selection selectPrinted(db::Connection &connection, Table table, const QString &network, const QString &batch,
                        std::optional<NumberRange> range)
{
    Selection selection;
    selection.table = table;
    selectBatch(connection, selection, network, batch, kPrinted, range);
    return selection;
}

} // namespace ledger
