#include "StockRecords.h"

#include "VoucherLedger.h"

#include <QPair>

#include <algorithm>

namespace stock {

namespace {

const QString kLoadedMode = QStringLiteral("Loaded");

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The tally's column for a print state.
QString tallyColumn(const QString &status)
{
    return sameText(status, ledger::kPrinted) ? QStringLiteral("printed") : QStringLiteral("unused");
}

// Denominations in number order ("50" before "100"), then as text.
bool denominationBefore(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const qint64 na = a.trimmed().toLongLong(&okA);
    const qint64 nb = b.trimmed().toLongLong(&okB);
    if (okA && okB && na != nb)
        return na < nb;
    if (okA != okB)
        return okA;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The batches (network, batch) with a voucher of the print state, by network
// and batch, from the tally.
QVector<QPair<QString, QString>> batchesOfStatus(db::Connection &connection, const QString &status,
                                                 const QString &network = {})
{
    QString sql = QStringLiteral("SELECT tnetwork, indexrt FROM VoucherTally");
    db::Params params;
    if (!network.isEmpty()) {
        sql += QStringLiteral(" WHERE tnetwork=?");
        params << network;
    }
    sql += QStringLiteral(" GROUP BY tnetwork, indexrt HAVING sum(%1) > 0 ORDER BY tnetwork, indexrt")
               .arg(tallyColumn(status));
    QVector<QPair<QString, QString>> out;
    db::Cursor cursor(connection, sql, params);
    while (cursor.next())
        out.append({cursor.text(0), cursor.text(1)});
    return out;
}

// The first voucher (lowest number) of a batch in a print state, slot by
// slot through the slot indexes of LoadedPin.
struct FirstVoucher {
    bool found = false;
    qint64 id = 0;
    qint64 number = 0;
    QString denomination, loadDate, loadTime, printedBy, reprintedBy;
};

FirstVoucher firstOfBatch(db::Connection &connection, const QString &network, const QString &batch,
                          const QString &status)
{
    FirstVoucher first;
    for (int slot = 0; slot < 2; ++slot) {
        const QString s = ledger::slotSuffix(slot);
        db::Cursor row(connection,
                       QStringLiteral("SELECT id, counta%1, denom%1, ldate%1, ltime%1, printedby%1, RPrintedby%1"
                                      " FROM LoadedPin WHERE tnetwork=? AND indexrt=? AND pstatus%1=? AND counta%1>0"
                                      " ORDER BY counta%1 LIMIT 1")
                           .arg(s),
                       {network, batch, status});
        if (!row.next())
            continue;
        if (first.found && first.number <= row.integer(1))
            continue;
        first = {true, row.integer(0), row.integer(1), row.text(2), row.text(3), row.text(4), row.text(5),
                 row.text(6)};
    }
    return first;
}

// The vouchers of a LoadedPin row set of the denomination ?2, in the print
// state of the parameter named (any state when none is named), summed.
QString slotCount(const QString &statusParameter)
{
    QStringList parts;
    for (int slot = 0; slot < 2; ++slot) {
        const QString s = ledger::slotSuffix(slot);
        QString condition = QStringLiteral("counta%1>0 AND denom%1=?2").arg(s);
        if (!statusParameter.isEmpty())
            condition += QStringLiteral(" AND pstatus%1=%2").arg(s, statusParameter);
        parts << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(condition);
    }
    return QStringLiteral("IFNULL(sum(%1), 0)").arg(parts.join(QStringLiteral(" + ")));
}

} // namespace

QString statusOfMode(const QString &mode)
{
    return sameText(mode, kLoadedMode) ? ledger::kUnused : ledger::kPrinted;
}

QVector<NetworkEntry> flushNetworks(db::Connection &connection, const QString &status)
{
    QVector<NetworkEntry> entries;
    db::Cursor cursor(connection,
                      QStringLiteral("SELECT tnetwork, denom FROM LoadedPin WHERE counta>0 AND pstatus=?1"
                                     " UNION SELECT tnetwork, denom1 FROM LoadedPin WHERE counta1>0 AND pstatus1=?1"),
                      {status});
    while (cursor.next())
        entries.append({cursor.text(0), cursor.text(1)});
    std::sort(entries.begin(), entries.end(), [](const NetworkEntry &a, const NetworkEntry &b) {
        const int byNetwork = a.network.compare(b.network, Qt::CaseInsensitive);
        if (byNetwork != 0)
            return byNetwork < 0;
        return denominationBefore(a.denomination, b.denomination);
    });
    return entries;
}

QStringList flushBatches(db::Connection &connection, const QString &status, const NetworkEntry *entry)
{
    QStringList batches;
    const auto add = [&batches](const QString &batch) {
        if (!batches.contains(batch, Qt::CaseInsensitive))
            batches << batch;
    };
    if (!entry) {
        for (const auto &batch : batchesOfStatus(connection, status))
            add(batch.second);
        return batches;
    }
    for (const auto &batch : batchesOfStatus(connection, status, entry->network)) {
        const QVariant held = connection.scalar(
            QStringLiteral("SELECT 1 FROM LoadedPin WHERE tnetwork=?1 AND indexrt=?2"
                           " AND ((counta>0 AND pstatus=?3 AND denom=?4) OR (counta1>0 AND pstatus1=?3 AND denom1=?4))"
                           " LIMIT 1"),
            {batch.first, batch.second, status, entry->denomination});
        if (!held.isNull())
            add(batch.second);
    }
    return batches;
}

FlushStatistics flushStatistics(db::Connection &connection, const QString &status, const NetworkEntry &entry)
{
    FlushStatistics stats;
    const db::Params params{entry.network, entry.denomination, status};

    // The first voucher of the print state, slot by slot, in row order.
    qint64 firstId = 0;
    for (int slot = 0; slot < 2; ++slot) {
        const QString s = ledger::slotSuffix(slot);
        db::Cursor row(connection,
                       QStringLiteral("SELECT id, ldate%1, ltime%1, loadby%1, printedby%1 FROM LoadedPin"
                                      " WHERE tnetwork=?1 AND counta%1>0 AND denom%1=?2 AND pstatus%1=?3"
                                      " ORDER BY id LIMIT 1")
                           .arg(s),
                       params);
        if (!row.next() || (stats.found && firstId <= row.integer(0)))
            continue;
        stats.found = true;
        firstId = row.integer(0);
        stats.loaded = row.text(1) + QStringLiteral(" - ") + row.text(2);
        stats.loadedBy = row.text(3);
        stats.printedBy = row.text(4);
    }

    const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM LoadedPin WHERE tnetwork=?1")
                            .arg(slotCount(QStringLiteral("?3")), slotCount(QStringLiteral("?4")), slotCount({}));
    db::Cursor counts(connection, sql, {entry.network, entry.denomination, status, ledger::kPrinted});
    if (counts.next()) {
        stats.ofStatus = counts.integer(0);
        stats.printed = counts.integer(1);
        stats.total = counts.integer(2);
    }
    return stats;
}

QVector<BatchLine> batchLines(db::Connection &connection)
{
    QVector<BatchLine> lines;
    db::Cursor batches(connection,
                       QStringLiteral("SELECT tnetwork, indexrt, sum(printed), sum(unused) FROM VoucherTally"
                                      " GROUP BY tnetwork, indexrt ORDER BY tnetwork, indexrt"));
    while (batches.next()) {
        const QString network = batches.text(0);
        const QString batch = batches.text(1);
        const struct {
            qint64 count;
            QString status;
        } states[] = {{batches.integer(2), ledger::kPrinted}, {batches.integer(3), ledger::kUnused}};
        for (const auto &state : states) {
            if (state.count <= 0)
                continue;
            const FirstVoucher first = firstOfBatch(connection, network, batch, state.status);
            if (!first.found)
                continue;
            lines.append({first.id, batch, network, first.denomination, first.loadDate, first.loadTime, state.status,
                          first.printedBy, first.reprintedBy});
        }
    }
    return lines;
}

} // namespace stock
