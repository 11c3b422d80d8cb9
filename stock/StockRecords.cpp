/*
 * Turns ledger queries into the lists the stock windows show. Network entries come sorted, batch
 * lists come free of repeats, statistics combine the first voucher in a state with the counts of
 * the state, and batch lines give each batch one line per state that has vouchers. The mode word
 * chooses which voucher state every query uses.
 */
#include "StockRecords.h"

#include "VoucherLedger.h"
#include "VoucherStock.h"

#include <algorithm>

namespace stock {

namespace {

const QString kLoadedMode = QStringLiteral("Loaded");

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Denominations in number order ("50" before "100"), then as text.
bool denominationBefore(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    // Non-numeric denominations fail the conversion and sort after numeric ones. Equal numbers
    // fall back to the text order, so "050" comes before "50".
    const qint64 na = a.trimmed().toLongLong(&okA);
    const qint64 nb = b.trimmed().toLongLong(&okB);
    if (okA && okB && na != nb)
        return na < nb;
    if (okA != okB)
        return okA;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

QString statusOfMode(const QString &mode)
{
    return sameText(mode, kLoadedMode) ? ledger::kUnused : ledger::kPrinted;
}

QVector<NetworkEntry> flushNetworks(db::Connection &connection, const QString &status)
{
    QVector<NetworkEntry> entries;
    for (const ledger::Denomination &d : ledger::denominationsWithStatus(connection, status))
        entries.append({d.network, d.denomination});
    // Sorted by network without regard to case, then by denomination number.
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
    // A batch met again is kept only once, in the order first seen, by way of ledger::holdsText.
    const auto add = [&batches](const QString &batch) {
        if (!ledger::holdsText(batches, batch))
            batches << batch;
    };
    if (!entry) {
        for (const ledger::BatchOf &batch : ledger::batchesWithStatus(connection, status))
            add(batch.batch);
        return batches;
    }
    // With an entry, the batches of its network are listed and one further query per batch keeps
    // those holding its denomination.
    for (const ledger::BatchOf &batch : ledger::batchesWithStatus(connection, status, entry->network))
        if (ledger::batchHoldsDenomination(connection, batch.network, batch.batch, status, entry->denomination))
            add(batch.batch);
    return batches;
}

FlushStatistics flushStatistics(db::Connection &connection, const QString &status, const NetworkEntry &entry)
{
    FlushStatistics stats;
    // The first voucher of the print state, slot by slot, in row order.
    const ledger::VoucherInfo first = ledger::firstOfDenomination(connection, entry.network, entry.denomination, status);
    // With no voucher found, the text fields keep their defaults, but the counts below are still
    // filled.
    if (first.found) {
        stats.found = true;
        stats.loaded = first.loadDate + QStringLiteral(" - ") + first.loadTime;
        stats.loadedBy = first.loader;
        stats.printedBy = first.printedBy;
    }
    const ledger::DenominationCounts counts =
        ledger::denominationCounts(connection, entry.network, entry.denomination, status);
    stats.ofStatus = counts.ofStatus;
    stats.printed = counts.printed;
    stats.total = counts.total;
    return stats;
}

QVector<BatchLine> batchLines(db::Connection &connection)
{
    QVector<BatchLine> lines;
    for (const ledger::BatchCounts &batch : ledger::batchCounts(connection)) {
        const struct {
            qint64 count;
            QString status;
        } states[] = {{batch.printed, ledger::kPrinted}, {batch.unused, ledger::kUnused}};
        for (const auto &state : states) {
            if (state.count <= 0)
                continue;
            const ledger::VoucherInfo first = ledger::firstOfBatch(connection, batch.network, batch.batch, state.status);
            if (!first.found)
                continue;
            lines.append({first.row, batch.batch, batch.network, first.denomination, first.loadDate, first.loadTime,
                          state.status, first.printedBy, first.reprintedBy});
        }
    }
    return lines;
}

} // namespace stock
