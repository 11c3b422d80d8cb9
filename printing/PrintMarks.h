// The marks of a job: committed before any of its sheets is shown, printed
// or exported, so that a PIN never leaves the program unmarked.
#pragma once

#include "Database.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"

#include <QString>

namespace printing {

// Writes the job's marks in one transaction: a first print marks exactly its
// vouchers "Printed" with user as printer in all three voucher tables; a
// re-print records user as re-printer of exactly its vouchers. Throws
// db::DbError with nothing changed (also when a voucher is no longer in the
// state the job found it in).
ledger::MarkReceipt WriteJobMarks(db::Connection &connection, const VoucherJob &job, const QString &user);

} // namespace printing
