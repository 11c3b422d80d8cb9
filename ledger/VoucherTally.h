// The tally: the vouchers of each batch and load state counted by print
// state, kept in step by every write of the ledger.
#pragma once

#include "Database.h"

namespace ledger {

// Counts every voucher of LoadedPin anew into the tally: what a database of
// an earlier version gets when it is brought up to date, and what brings the
// tally in step after rows were written by other means than the ledger (the
// tests' fixtures). Runs in the caller's transaction when one is open, in
// one of its own otherwise. Throws db::DbError; the tally is as it was then.
void recountTally(db::Connection &connection);

} // namespace ledger
