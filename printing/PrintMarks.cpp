/*
 * Writes a job's ledger marks: re-print marks for a re-print job, printed marks otherwise.
 */
#include "PrintMarks.h"

namespace printing {

ledger::MarkReceipt WriteJobMarks(db::Connection &connection, const VoucherJob &job, const QString &user)
{
    if (job.reprint)
        return ledger::markReprinted(connection, job.selection.vouchers, user);
    return ledger::markPrinted(connection, job.selection.vouchers, user);
}

} // namespace printing
