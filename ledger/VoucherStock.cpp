/*
 * Answers stock questions about vouchers: which networks, denominations and batches have vouchers
 * in a print state, which is the first such voucher, and how many there are. Questions by
 * denomination read LoadedPin slot by slot, building one condition or query per slot with column
 * and slotsOf and combining them. Questions by batch read the printed and unused counts of
 * VoucherTally, summed over every tally row of a batch. Statuses, networks, batches and
 * denominations are bound as parameters, while column names are written into the SQL text.
 */
#include "VoucherStock.h"

#include "VoucherLedger.h"

namespace ledger {

namespace {

// The tally's column for a print state.
QString tallyColumn(const QString &status)
{
    // Any status other than Printed, in any letter case, counts as unused.
    return status.compare(kPrinted, Qt::CaseInsensitive) == 0 ? QStringLiteral("printed") : QStringLiteral("unused");
}

// Vouchers of a LoadedPin row set of the denomination ?2, in the print state
// of the parameter named (any state when none is named), summed.
QString slotCount(const QString &statusParameter)
{
    QStringList parts;
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot) {
        // Each slot adds 1 when its number is above 0 and its denomination is ?2 (and, with a
        // parameter named, its status is that parameter), so a row whose two slots both match adds
        // 2; IFNULL gives 0 rather than NULL when no row matches.
        QString condition = QStringLiteral("%1>0 AND %2=?2").arg(column("counta", slot), column("denom", slot));
        if (!statusParameter.isEmpty())
            condition += QStringLiteral(" AND %1=%2").arg(column("pstatus", slot), statusParameter);
        parts << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(condition);
    }
    return QStringLiteral("IFNULL(sum(%1), 0)").arg(parts.join(QStringLiteral(" + ")));
}

} // namespace

QVector<Denomination> denominationsWithStatus(db::Connection &connection, const QString &status)
{
    QStringList slotParts;
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot)
        slotParts << QStringLiteral("SELECT tnetwork, %1 FROM LoadedPin WHERE %2>0 AND %3=?1")
                     .arg(column("denom", slot), column("counta", slot), column("pstatus", slot));
    QVector<Denomination> out;
    // One SELECT per slot joined by UNION, which drops repeats, so each network and denomination
    // pair comes once; no order is asked for.
    db::Cursor cursor(connection, slotParts.join(QStringLiteral(" UNION ")), {status});
    while (cursor.next())
        out.append({cursor.text(0), cursor.text(1)});
    return out;
}

QVector<BatchOf> batchesWithStatus(db::Connection &connection, const QString &status, const QString &network)
{
    QString sql = QStringLiteral("SELECT tnetwork, indexrt FROM VoucherTally");
    db::Params params;
    // An empty network takes every network.
    if (!network.isEmpty()) {
        sql += QStringLiteral(" WHERE tnetwork=?");
        params << network;
    }
    sql += QStringLiteral(" GROUP BY tnetwork, indexrt HAVING sum(%1) > 0 ORDER BY tnetwork, indexrt")
               .arg(tallyColumn(status));
    QVector<BatchOf> out;
    db::Cursor cursor(connection, sql, params);
    while (cursor.next())
        out.append({cursor.text(0), cursor.text(1)});
    return out;
}

bool batchHoldsDenomination(db::Connection &connection, const QString &network, const QString &batch,
                            const QString &status, const QString &denomination)
{
    QStringList held;
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot)
        held << QStringLiteral("(%1>0 AND %2=?3 AND %3=?4)")
                    .arg(column("counta", slot), column("pstatus", slot), column("denom", slot));
    // One slot must meet all three conditions by itself; the row counts when any slot does, and
    // one such row is enough.
    return !connection
                .scalar(QStringLiteral("SELECT 1 FROM LoadedPin WHERE tnetwork=?1 AND indexrt=?2 AND (%1) LIMIT 1")
                            .arg(held.join(QStringLiteral(" OR "))),
                        {network, batch, status, denomination})
                .isNull();
}

namespace {

// The first voucher over the slots of LoadedPin that meets the condition
// ({n} stands for a slot's number column, {denom} its denomination, {status}
// its print state), first by number or by row.
VoucherInfo firstVoucher(db::Connection &connection, const QString &condition, const db::Params &params,
                         bool byNumber)
{
    VoucherInfo first;
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot) {
        const QString counta = column("counta", slot);
        // The placeholders are replaced in a copy of condition, so every slot starts from the same
        // text, and each query returns that slot's first match by its number column or by id.
        db::Cursor row(connection,
                       QStringLiteral("SELECT id, %1, %2, %3, %4, %5, %6, %7 FROM LoadedPin WHERE %8 ORDER BY %9 LIMIT 1")
                           .arg(counta, column("denom", slot), column("ldate", slot), column("ltime", slot),
                                column("loadby", slot), column("printedby", slot), column("RPrintedby", slot),
                                QString(condition)
                                    .replace(QLatin1String("{n}"), counta)
                                    .replace(QLatin1String("{denom}"), column("denom", slot))
                                    .replace(QLatin1String("{status}"), column("pstatus", slot)),
                                byNumber ? counta : QStringLiteral("id")),
                       params);
        if (!row.next())
            continue;
        // The lowest across the slots wins, and a tie keeps the earlier slot: by number, a first
        // of 12 in slot 0 and of 7 in slot 1 give 7 from slot 1.
        if (first.found && (byNumber ? first.number <= row.integer(1) : first.row <= row.integer(0)))
            continue;
        first = {true,        row.integer(0), row.integer(1), row.text(2), row.text(3),
                 row.text(4), row.text(5),    row.text(6),    row.text(7)};
    }
    return first;
}

} // namespace

VoucherInfo firstOfBatch(db::Connection &connection, const QString &network, const QString &batch,
                         const QString &status)
{
    return firstVoucher(connection, QStringLiteral("tnetwork=?1 AND indexrt=?2 AND {status}=?3 AND {n}>0"),
                        {network, batch, status}, true);
}

VoucherInfo firstOfDenomination(db::Connection &connection, const QString &network, const QString &denomination,
                                const QString &status)
{
    // Ordered by row id, so this is the voucher of the earliest row that matches rather than the
    // lowest number.
    return firstVoucher(connection, QStringLiteral("tnetwork=?1 AND {n}>0 AND {denom}=?2 AND {status}=?3"),
                        {network, denomination, status}, false);
}

DenominationCounts denominationCounts(db::Connection &connection, const QString &network,
                                      const QString &denomination, const QString &status)
{
    DenominationCounts counts;
    // ?3 is the asked status and ?4 is Printed, while the third sum has no status, so the counts
    // come in that order: in status, printed, in any state. An aggregate with no GROUP BY yields
    // one row even when the network has no vouchers, and IFNULL then gives 0.
    db::Cursor row(connection,
                   QStringLiteral("SELECT %1, %2, %3 FROM LoadedPin WHERE tnetwork=?1")
                       .arg(slotCount(QStringLiteral("?3")), slotCount(QStringLiteral("?4")), slotCount({})),
                   {network, denomination, status, kPrinted});
    if (row.next())
        counts = {row.integer(0), row.integer(1), row.integer(2)};
    return counts;
}

QVector<BatchCounts> batchCounts(db::Connection &connection)
{
    QVector<BatchCounts> out;
    // Every batch of every network, its tally rows summed so that a batch with several rows comes
    // out once.
    db::Cursor batches(connection,
                       QStringLiteral("SELECT tnetwork, indexrt, sum(printed), sum(unused) FROM VoucherTally"
                                      " GROUP BY tnetwork, indexrt ORDER BY tnetwork, indexrt"));
    while (batches.next())
        out.append({batches.text(0), batches.text(1), batches.integer(2), batches.integer(3)});
    return out;
}

} // namespace ledger
