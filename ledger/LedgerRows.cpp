#include "LedgerRows.h"

namespace ledger {

bool isStatus(const QString &value, const QString &status)
{
    return sameText(value, status);
}

QVariant maxOf(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.toLongLong() >= b.toLongLong() ? a : b;
}

QVariant minOf(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.toLongLong() <= b.toLongLong() ? a : b;
}

QVector<BatchTally> tallies(db::Connection &connection, const QString &network)
{
    QVector<BatchTally> out;
    db::Cursor cursor(connection,
                      QStringLiteral("SELECT t.indexrt, t.lstatus, t.unused, t.printed FROM VoucherTally t"
                                     " WHERE t.tnetwork=? AND (t.unused > 0 OR t.printed > 0)"
                                     " ORDER BY (SELECT id FROM LoadedPin p WHERE p.tnetwork=t.tnetwork"
                                     " AND p.indexrt=t.indexrt ORDER BY counta LIMIT 1), t.indexrt"),
                      {network});
    while (cursor.next())
        out.append({cursor.text(0), cursor.text(1), cursor.integer(2), cursor.integer(3)});
    return out;
}

// The rows of a batch in table that can hold a voucher numbered ?3..?4
// (network ?1, batch ?2): a row holds consecutive numbers, so its first
// number lies between ?3 - (slots - 1) and ?4, or it is 0 where a flush
// emptied the first slot. Two index ranges that never meet: the first
// starts at 1 however low ?3 lies, so that no row is read twice.
QStringList rowsWithin(Table table)
{
    return {QStringLiteral("tnetwork = ?1 AND indexrt = ?2 AND counta BETWEEN max(?3 - %1, 1) AND ?4")
                .arg(slotsOf(table) - 1),
            QStringLiteral("tnetwork = ?1 AND indexrt = ?2 AND counta = 0")};
}

// A query of those rows: both ranges in one statement.
QString selectWithin(Table table, const QString &columns)
{
    const QStringList where = rowsWithin(table);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 UNION ALL SELECT %1 FROM %2 WHERE %4")
        .arg(columns, tableName(table), where.at(0), where.at(1));
}

} // namespace ledger
