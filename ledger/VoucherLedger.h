// The voucher ledger: what every window that reads or writes vouchers goes
// through, so that each PIN leaves the program exactly once on a first print.
//
// The three voucher tables hold the same vouchers grouped by two
// (LoadedPin), three (LoadedPin_Suppl) and four (LoadedPin_Suppl_2) to a
// row. A voucher's print state is the status of its own slot, and every
// write changes each voucher's slot in all three tables, so that they agree
// voucher by voucher. A row holds consecutive numbers of one load pass; a
// slot emptied by a flush holds the number 0 and is passed over by every
// reader. Counts are counts of vouchers, kept per batch in VoucherTally by
// the ledger's own writes: the ledger is the only code that writes the
// voucher tables, and each of its writes brings the tally in step in the
// same transaction.
//
// Each concern has a header of its own; this one brings them all.
#pragma once

#include "PinRegister.h"
#include "VoucherColumns.h"
#include "VoucherCounts.h"
#include "VoucherFlush.h"
#include "VoucherMarks.h"
#include "VoucherSelection.h"
#include "VoucherSet.h"
#include "VoucherTally.h"
