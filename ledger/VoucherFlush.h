// Flushing loaded or printed stock: vouchers removed from all three tables
// voucher by voucher, their counts with them, in one transaction.
#pragma once

#include "Database.h"
#include "VoucherSet.h"

#include <QString>

namespace ledger {

// The vouchers a flush removes besides their print state: those of every
// network, or those of one batch of one network (of one denomination, when
// one is named).
struct FlushScope {
    QString network; // empty: every network and batch
    QString batch;
    QString denomination; // empty: any denomination
    static FlushScope everything() { return {}; }
    static FlushScope batchOf(const QString &network, const QString &batch, const QString &denomination = {})
    {
        return {network, batch, denomination};
    }
    bool isEverything() const { return network.isEmpty(); }
};

// Removes every voucher of the print state (kUnused or kPrinted) within
// scope from all three tables, voucher by voucher, in one transaction: a row
// whose vouchers all go is deleted; in a row that keeps a voucher, each
// flushed slot is emptied as a load leaves an empty slot. The PINs of
// flushed unprinted vouchers are released from the register (PinReleased),
// so that they can be loaded again; those of flushed printed vouchers stay
// registered, so that they are never loaded (and sold) again. Returns the
// number of vouchers removed. Throws db::DbError; nothing changes then. A
// scope that names a network must name a batch.
qint64 flush(db::Connection &connection, const QString &status, const FlushScope &scope);

} // namespace ledger
