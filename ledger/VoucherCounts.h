// Counts of vouchers and the numbers of a batch, read from the tally and
// the voucher rows: what the stock windows, the loading windows and the
// print and re-print windows show and check.
#pragma once

#include "Database.h"
#include "VoucherSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ledger {

// Unprinted vouchers of the network's latest batch(es).
qint64 unprintedCount(db::Connection &connection, const QString &network);
// Unprinted vouchers of the network, latest and older batches.
qint64 unprintedCountOfAllLoads(db::Connection &connection, const QString &network);
// Printed vouchers of the network, latest and older batches.
qint64 printedCount(db::Connection &connection, const QString &network);
// True when any voucher of the network, in any batch, is unprinted.
bool hasUnused(db::Connection &connection, const QString &network);
// True when any voucher with the status exists (of the network, or of any
// network when network is empty).
bool hasStatus(db::Connection &connection, const QString &status, const QString &network = {});
// True when a LoadedPin row carries the batch reference in any letter case.
bool batchInUse(db::Connection &connection, const QString &batch);
// True when the network has any voucher row at all.
bool networkHasVouchers(db::Connection &connection, const QString &network);
// The load date of the batch's lowest-numbered voucher as it is stored; empty
// when the batch has none.
QString batchLoadDate(db::Connection &connection, const QString &network, const QString &batch);
// The batches of the network whose rows are "Latest".
QStringList latestBatches(db::Connection &connection, const QString &network);
// The batches of the network that hold a printed voucher, in load order
// (the newest last).
QStringList printedBatches(db::Connection &connection, const QString &network);

// Voucher numbers and counts of one batch, or of the network's latest
// batch(es). A number that no voucher has is a null QVariant.
struct Figures {
    QVariant highest;        // highest voucher number
    QVariant lowest;         // lowest voucher number
    QVariant highestPrinted; // highest number of a printed voucher
    qint64 unused = 0;       // unprinted vouchers
    qint64 printed = 0;      // printed vouchers
};
Figures latestFigures(db::Connection &connection, const QString &network);
Figures batchFigures(db::Connection &connection, const QString &network, const QString &batch);

// The lowest number of an unprinted voucher of the network's latest
// batch(es); null when none is left. Reads the batch in number order up to
// that voucher.
QVariant lowestUnused(db::Connection &connection, const QString &network);

// True when a voucher numbered from..to of the network's latest batch(es)
// is printed.
bool printedInRange(db::Connection &connection, const QString &network, qint64 from, qint64 to);

} // namespace ledger
