#include "VoucherTally.h"

#include "VoucherColumns.h"
#include "VoucherSet.h"

#include <QStringList>

#include <optional>

namespace ledger {

void recountTally(db::Connection &connection)
{
    // The two statements belong together: the caller's transaction, or one
    // of its own.
    std::optional<db::Transaction> own;
    if (!connection.inTransaction())
        own.emplace(connection);
    connection.execute(QStringLiteral("DELETE FROM VoucherTally"));
    // Each slot of LoadedPin that holds a voucher, as (network, batch, load
    // state, status, number); statuses compare without letter case.
    QStringList slotParts;
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot)
        slotParts << QStringLiteral("SELECT IFNULL(tnetwork, '') AS net, IFNULL(indexrt, '') AS batch,"
                                " IFNULL(lstatus, '') AS ls, IFNULL(%1, '') COLLATE NOCASE AS st, %2 AS n"
                                " FROM LoadedPin WHERE %2 > 0")
                     .arg(column("pstatus", slot), column("counta", slot));
    connection.execute(
        QStringLiteral("INSERT INTO VoucherTally (tnetwork, indexrt, lstatus, unused, printed, hiprinted, hiknown)"
                       " SELECT net, batch, ls, sum(st = ?1), sum(st = ?2), max(CASE WHEN st = ?2 THEN n END), 1"
                       " FROM (%1) GROUP BY net, batch, ls HAVING sum(st = ?1) + sum(st = ?2) > 0")
            .arg(slotParts.join(QStringLiteral(" UNION ALL "))),
        {kUnused, kPrinted});
    if (own)
        own->commit();
}

} // namespace ledger
