// What the ledger's concerns share and no caller needs: how statuses and
// numbers compare, which rows of a batch can hold a voucher of a range, and
// the tally's batches of a network. Not part of the ledger's interface.
#pragma once

#include "Database.h"
#include "VoucherSet.h"

#include <QStringList>
#include <QVariant>

namespace ledger {

// Statuses are compared without regard to letter case, as the database
// compares them.
bool isStatus(const QString &value, const QString &status);

// The larger and the smaller of two voucher numbers; a null one counts as
// none.
QVariant maxOf(const QVariant &a, const QVariant &b);
QVariant minOf(const QVariant &a, const QVariant &b);

// The batches of the network that hold vouchers, in load order, with the
// tally's counts: one entry for each load state a batch's rows carry.
struct BatchTally {
    QString batch;
    QString lstatus;
    qint64 unused = 0;
    qint64 printed = 0;
};
QVector<BatchTally> tallies(db::Connection &connection, const QString &network);

// The conditions on the rows of a batch in table that can hold a voucher
// numbered ?3..?4 (network ?1, batch ?2): two index ranges that never meet.
QStringList rowsWithin(Table table);
// A query of those rows' columns: both ranges in one statement.
QString selectWithin(Table table, const QString &columns);

} // namespace ledger
