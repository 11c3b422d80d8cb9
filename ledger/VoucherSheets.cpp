/*
 * Reads the rows of a selection's voucher table for its sheets, in the selection's order, and
 * empties every slot whose voucher is not part of the job. sheetColumns and readSheetRows both put
 * the rowid first as sheet_row, and readSheetRows uses it to match the fetched rows back to the
 * selection. slotColumns maps each slot's columns to their positions in a result row once per
 * read, so that the slots a row does not show can be blanked by index.
 */
#include "VoucherSheets.h"

#include <QHash>

#include <algorithm>

namespace ledger {

namespace {

// Where one slot's columns stand in a sheet row.
struct SlotColumns {
    QVector<int> blank; // indexno, ldate, ltime, denom, loadby, pstatus
    QVector<int> space; // RPin, serial
    int number = -1;    // counta
};

QVector<SlotColumns> slotColumns(const QStringList &columns, Table table)
{
    // Column names match without regard to case; a slot column the table lacks is left out, and a
    // missing number column stays -1 so that it is never written.
    auto find = [&](const QString &name) {
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    QVector<SlotColumns> out;
    for (int slot = 0; slot < slotsOf(table); ++slot) {
        SlotColumns c;
        for (const char *name : {"indexno", "ldate", "ltime", "denom", "loadby", "pstatus"})
            if (const int i = find(column(name, slot)); i >= 0)
                c.blank << i;
        for (const char *name : {"RPin", "serial"})
            if (const int i = find(column(name, slot)); i >= 0)
                c.space << i;
        c.number = find(column("counta", slot));
        out << c;
    }
    return out;
}

} // namespace

QStringList sheetColumns(db::Connection &connection, Table table)
{
    // LIMIT 0 yields the column names without reading a single row.
    return connection.query(QStringLiteral("SELECT rowid AS sheet_row, * FROM %1 LIMIT 0").arg(tableName(table)))
        .columns;
}

db::Connection::Result readSheetRows(db::Connection &connection, const Selection &selection, int first, int count)
{
    db::Connection::Result result;
    // A negative count reads nothing, and the range is cut at the end of the selection: first 0
    // and count 1000 on 900 rows give end 900, read in chunks of 400, 400 and 100.
    const int end = std::min<int>(selection.rows.size(), first + std::max(0, count));
    QVector<SlotColumns> slotsOfRow;
    // The statement's bound values are limited: rows are read in chunks.
    constexpr int kChunk = 400;
    for (int chunk = first; chunk < end; chunk += kChunk) {
        const int n = std::min(kChunk, end - chunk);
        QString marks;
        db::Params ids;
        for (int i = 0; i < n; ++i) {
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            ids << selection.rows.at(chunk + i).rowid;
        }
        db::Connection::Result part = connection.query(
            QStringLiteral("SELECT rowid AS sheet_row, * FROM %1 WHERE rowid IN (%2)").arg(tableName(selection.table), marks),
            ids);
        // The columns and their slot positions come from the first chunk only; when no chunk runs,
        // the result has no columns either.
        if (result.columns.isEmpty()) {
            result.columns = part.columns;
            slotsOfRow = slotColumns(part.columns, selection.table);
        }
        // The IN query does not return rows in the selection's order, so they are indexed by rowid
        // (column 0, sheet_row) and then laid out as the selection lists them.
        QHash<qint64, int> byId;
        byId.reserve(part.rows.size());
        for (int r = 0; r < part.rows.size(); ++r)
            byId.insert(part.rows.at(r).at(0).toLongLong(), r);
        for (int i = 0; i < n; ++i) {
            const SheetRow &wanted = selection.rows.at(chunk + i);
            const auto found = byId.constFind(wanted.rowid);
            if (found == byId.constEnd())
                throw db::DbError(QStringLiteral("A voucher row of the job is no longer in %1.")
                                      .arg(tableName(selection.table)));
            // Copied rather than moved out of the result, so that a row the
            // selection named twice would still print whole.
            QVariantList row = part.rows.at(*found);
            for (int slot = 0; slot < slotsOfRow.size(); ++slot) {
                // Bit k of shown set keeps slot k as the table holds it.
                if (wanted.shown & (1u << slot))
                    continue;
                const SlotColumns &c = slotsOfRow.at(slot);
                for (int column : c.blank)
                    row[column] = QVariant();
                for (int column : c.space)
                    row[column] = QStringLiteral(" ");
                if (c.number >= 0)
                    row[c.number] = qint64(0);
            }
            result.rows.push_back(std::move(row));
        }
    }
    return result;
}

} // namespace ledger
