// The vouchers of a set written out one by one, for comparing a job's
// vouchers with the numbers a test expects. For tests that link the voucher
// ledger.
#pragma once

#include "VoucherLedger.h"

#include <QStringList>

namespace testing_support {

// The numbers of a set's vouchers, batch by batch, as "batch:n".
inline QStringList voucherList(const ledger::VoucherSet &vouchers)
{
    QStringList out;
    for (const auto &batch : vouchers.batches())
        for (const auto &run : batch.runs)
            for (qint64 n = run.first; n <= run.last; ++n)
                out << QStringLiteral("%1:%2").arg(batch.batch).arg(n);
    return out;
}

} // namespace testing_support
