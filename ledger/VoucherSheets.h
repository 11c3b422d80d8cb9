// The rows that a job's sheets show, read from the voucher table of its
// paper type a range at a time.
#pragma once

#include "Database.h"
#include "VoucherLedger.h"

#include <QStringList>

namespace ledger {

// The columns of a sheet row of table: "sheet_row" (the row's id), then
// every column of the table. Throws db::DbError.
QStringList sheetColumns(db::Connection &connection, Table table);

// Reads sheet rows first..first + count - 1 of a selection from its table,
// in the selection's order. Every slot whose voucher is not one of the
// selection's is emptied as a load leaves a free slot (blank PIN and serial,
// number 0, nothing else). Throws db::DbError, also when a row of the
// selection is no longer there.
db::Connection::Result readSheetRows(db::Connection &connection, const Selection &selection, int first, int count);

} // namespace ledger
