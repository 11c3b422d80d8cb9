/*
 * Answers count and number questions about a network's vouchers from two sources. The VoucherTally
 * rows keep, per batch and load state, the unused and printed counts, plus a highest printed
 * number with a flag saying whether it is still known. The LoadedPin rows hold, in their first two
 * slots, a voucher number (counta, counta1) and its print status. Counts are sums over the tally,
 * while voucher numbers are read from LoadedPin. The network-wide figures walk latestBatches(),
 * built from tallies(), and merge each batch's answer with minOf and maxOf, at one set of queries
 * per latest batch.
 */
#include "VoucherCounts.h"

#include "LedgerRows.h"
#include "VoucherColumns.h"

namespace ledger {

namespace {

// The highest and lowest numbers of a batch's vouchers. A row holds
// consecutive numbers, so the rows with the highest and the lowest first
// numbers hold them; rows whose first slot a flush emptied are read apart.
void numberBounds(db::Connection &connection, const QString &network, const QString &batch, QVariant &lowest,
                  QVariant &highest)
{
    // Two one-row queries replace a scan: ASC finds the row with the lowest first number and DESC
    // the one with the highest. Each row yields its first number as a lowest candidate, and its
    // second, when that slot is filled, as a highest candidate. Rows (101,102) and (103,0) give
    // lowest 101 and highest 103.
    for (const char *order : {"ASC", "DESC"}) {
        db::Cursor row(connection,
                       QStringLiteral("SELECT counta, counta1 FROM LoadedPin WHERE tnetwork=? AND indexrt=? AND counta>0"
                                      " ORDER BY counta %1 LIMIT 1")
                           .arg(QLatin1String(order)),
                       {network, batch});
        if (row.next()) {
            lowest = minOf(lowest, row.integer(0));
            highest = maxOf(highest, row.integer(1) > 0 ? row.integer(1) : row.integer(0));
        }
    }
    // The counta>0 queries above miss these rows. min() and max() over no matching rows give NULL,
    // which the isNull test skips.
    db::Cursor emptied(connection,
                       QStringLiteral("SELECT min(counta1), max(counta1) FROM LoadedPin WHERE tnetwork=? AND indexrt=?"
                                      " AND counta=0 AND counta1>0"),
                       {network, batch});
    if (emptied.next() && !emptied.isNull(0)) {
        lowest = minOf(lowest, emptied.integer(0));
        highest = maxOf(highest, emptied.integer(1));
    }
}

// The highest number of a printed voucher of the batch: kept by the tally,
// read from the vouchers when the tally no longer knows it.
QVariant highestPrintedOf(db::Connection &connection, const QString &network, const QString &batch)
{
    QVariant known;
    bool stale = false;
    // A row without printed vouchers has no highest printed number,
    // whatever it last held.
    db::Cursor tally(connection,
                     QStringLiteral("SELECT hiprinted, hiknown FROM VoucherTally WHERE tnetwork=? AND indexrt=?"
                                    " AND printed>0"),
                     {network, batch});
    // Each load state of the batch may have its own tally row. A single row with hiknown 0 sends
    // the whole answer to the voucher rows.
    while (tally.next()) {
        if (tally.integer(1) == 0)
            stale = true;
        else if (!tally.isNull(0) && tally.integer(0) > 0)
            known = maxOf(known, tally.integer(0));
    }
    if (!stale)
        return known;
    // The aggregate max() of each slot feeds the two-argument scalar max(). With no rows it is
    // NULL, which toLongLong turns into 0, and the top > 0 test then gives a null result.
    const qint64 top = connection
                           .scalar(QStringLiteral("SELECT max(max(IFNULL(CASE WHEN pstatus=?3 THEN counta END, 0)),"
                                                  " max(IFNULL(CASE WHEN pstatus1=?3 THEN counta1 END, 0)))"
                                                  " FROM LoadedPin WHERE tnetwork=?1 AND indexrt=?2"),
                                   {network, batch, kPrinted})
                           .toLongLong();
    return top > 0 ? QVariant(top) : QVariant();
}

// True when a voucher numbered from..to of the batch is printed.
bool printedWithin(db::Connection &connection, const QString &network, const QString &batch, qint64 from,
                   qint64 to)
{
    db::Cursor rows(connection,
                    selectWithin(Table::LoadedPin, QStringLiteral("%1, %2, %3, %4")
                                                       .arg(column("counta", 0), column("pstatus", 0),
                                                            column("counta", 1), column("pstatus", 1))),
                    {network, batch, from, to});
    // Each slot's number and status are checked here, whatever rows the query returns, so a row
    // that matches through one slot does not count for the other.
    while (rows.next())
        for (int slot = 0; slot < 2; ++slot) {
            const qint64 number = rows.integer(slot * 2);
            if (number > 0 && number >= from && number <= to && isStatus(rows.text(slot * 2 + 1), kPrinted))
                return true;
        }
    return false;
}

// column is formatted into the SQL text, so callers pass only the fixed names "unused" and
// "printed". The sum covers every load state of the batch and is 0 when the batch has no tally
// row.
qint64 tallyOf(db::Connection &connection, const QString &network, const QString &batch, const char *column)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(%1), 0) FROM VoucherTally WHERE tnetwork=? AND indexrt=?")
                    .arg(QLatin1String(column)),
                {network, batch})
        .toLongLong();
}

} // namespace

qint64 unprintedCount(db::Connection &connection, const QString &network)
{
    // Only tally rows marked latest count; older loads and any other load state are left out.
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(unused), 0) FROM VoucherTally WHERE tnetwork=? AND lstatus=?"),
                {network, kLatest})
        .toLongLong();
}

qint64 unprintedCountOfAllLoads(db::Connection &connection, const QString &network)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(unused), 0) FROM VoucherTally WHERE tnetwork=? AND lstatus IN (?, ?)"),
                {network, kLatest, kOlder})
        .toLongLong();
}

qint64 printedCount(db::Connection &connection, const QString &network)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(printed), 0) FROM VoucherTally WHERE tnetwork=?"
                               " AND lstatus IN (?, ?)"),
                {network, kLatest, kOlder})
        .toLongLong();
}

bool hasUnused(db::Connection &connection, const QString &network)
{
    return hasStatus(connection, kUnused, network);
}

bool hasStatus(db::Connection &connection, const QString &status, const QString &network)
{
    // Any status other than printed is answered from the unused column.
    const QString column = isStatus(status, kPrinted) ? QStringLiteral("printed") : QStringLiteral("unused");
    // An empty network drops the network condition, so the question covers all networks.
    if (network.isEmpty())
        return !connection.scalar(QStringLiteral("SELECT 1 FROM VoucherTally WHERE %1 > 0 LIMIT 1").arg(column))
                    .isNull();
    return !connection
                .scalar(QStringLiteral("SELECT 1 FROM VoucherTally WHERE tnetwork=? AND %1 > 0 LIMIT 1").arg(column),
                        {network})
                .isNull();
}

bool batchInUse(db::Connection &connection, const QString &batch)
{
    // Not limited to a network: a batch reference used by any network counts.
    return !connection.scalar(QStringLiteral("SELECT 1 FROM LoadedPin WHERE indexrt=? LIMIT 1"), {batch}).isNull();
}

bool networkHasVouchers(db::Connection &connection, const QString &network)
{
    return !connection.scalar(QStringLiteral("SELECT 1 FROM LoadedPin WHERE tnetwork = ? LIMIT 1"), {network}).isNull();
}

QString batchLoadDate(db::Connection &connection, const QString &network, const QString &batch)
{
    // Rows with counta 0 are skipped, so when flushes emptied every first slot of the batch the
    // date is empty.
    return connection
        .scalar(QStringLiteral("SELECT ldate FROM LoadedPin WHERE tnetwork=? AND indexrt=? AND counta>0"
                               " ORDER BY counta LIMIT 1"),
                {network, batch})
        .toString();
}

QStringList latestBatches(db::Connection &connection, const QString &network)
{
    QStringList out;
    for (const BatchTally &t : tallies(connection, network))
        if (isStatus(t.lstatus, kLatest))
            out << t.batch;
    return out;
}

QStringList printedBatches(db::Connection &connection, const QString &network)
{
    QStringList out;
    // A batch may appear in several tallies; holdsText keeps it once, at its first place.
    for (const BatchTally &t : tallies(connection, network))
        if (t.printed > 0 && !holdsText(out, t.batch))
            out << t.batch;
    return out;
}

Figures batchFigures(db::Connection &connection, const QString &network, const QString &batch)
{
    Figures f;
    // The bounds come from the voucher rows, the highest printed number from the tally or the
    // rows, and both counts from the tally summed over load states.
    numberBounds(connection, network, batch, f.lowest, f.highest);
    f.highestPrinted = highestPrintedOf(connection, network, batch);
    f.unused = tallyOf(connection, network, batch, "unused");
    f.printed = tallyOf(connection, network, batch, "printed");
    return f;
}

Figures latestFigures(db::Connection &connection, const QString &network)
{
    Figures all;
    // Counts add up over the latest batches, while numbers are merged by minOf and maxOf.
    for (const QString &batch : latestBatches(connection, network)) {
        const Figures f = batchFigures(connection, network, batch);
        all.highest = maxOf(all.highest, f.highest);
        all.lowest = minOf(all.lowest, f.lowest);
        all.highestPrinted = maxOf(all.highestPrinted, f.highestPrinted);
        all.unused += f.unused;
        all.printed += f.printed;
    }
    return all;
}

QVariant lowestUnused(db::Connection &connection, const QString &network)
{
    QVariant lowest;
    for (const QString &batch : latestBatches(connection, network)) {
        // Rows whose first slot a flush emptied fall outside the counta>0 scan below, so their
        // unprinted second slots are taken here.
        lowest = minOf(lowest, connection.scalar(QStringLiteral("SELECT min(counta1) FROM LoadedPin WHERE tnetwork=?"
                                                                " AND indexrt=? AND counta=0 AND counta1>0 AND pstatus1=?"),
                                                 {network, batch, kUnused}));
        // Rows in number order: the first with an unprinted voucher holds
        // the batch's lowest.
        db::Cursor rows(connection,
                        QStringLiteral("SELECT counta, pstatus, counta1, pstatus1 FROM LoadedPin WHERE tnetwork=?"
                                       " AND indexrt=? AND counta>0 ORDER BY counta"),
                        {network, batch});
        while (rows.next()) {
            // Rows run in number order, and within a row the first slot holds the lower number, so
            // the first slot is tried first. Rows (101 printed, 102 printed) and (103 printed, 104
            // unused) give 104.
            if (isStatus(rows.text(1), kUnused)) {
                lowest = minOf(lowest, rows.integer(0));
                break;
            }
            if (rows.integer(2) > 0 && isStatus(rows.text(3), kUnused)) {
                lowest = minOf(lowest, rows.integer(2));
                break;
            }
        }
    }
    return lowest;
}

bool printedInRange(db::Connection &connection, const QString &network, qint64 from, qint64 to)
{
    // Stops at the first latest batch that has a printed voucher in the range.
    for (const QString &batch : latestBatches(connection, network))
        if (printedWithin(connection, network, batch, from, to))
            return true;
    return false;
}

} // namespace ledger
