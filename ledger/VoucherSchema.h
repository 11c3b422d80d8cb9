// The voucher part of the database's schema: the three voucher tables, their
// indexes, the tally and the PIN register, and how a database made by an
// earlier version of the program gets them.
#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

namespace ledger {

// The voucher tables, indexes, tally and register (schema-ledger.sql, built
// into the program); every statement may run on a database that already
// has what it makes.
QString voucherSchemaSql();

// The tables and indexes of the voucher schema that the database lacks, by
// name (a database that an earlier program upgraded may lack an index
// although it carries the current version). Throws db::DbError.
QStringList missingVoucherSchema(db::Connection &connection);

// Makes, within the caller's transaction, every table and index of the
// voucher schema that the database lacks; what it has stays as it is.
// Throws db::DbError, also when no transaction is open.
void completeVoucherSchema(db::Connection &connection);

// Brings the voucher part of a database that the program's version
// fromVersion made (the database's user_version) to that of a new database,
// within the caller's transaction: the tally's triggers and the indexes of
// earlier versions go (the ledger keeps the tally itself), and every table,
// index and register of the voucher schema is made where missing. A
// database older than version 5 also has its tally made anew from
// LoadedPin, every stored PIN registered (the register's earlier keys stay;
// the register's key must have been handed over, see setRegisterKey), and
// the statuses of LoadedPin_Suppl and LoadedPin_Suppl_2 brought in step
// with LoadedPin voucher by voucher. Throws db::DbError, also when no
// transaction is open.
void upgradeVoucherSchema(db::Connection &connection, int fromVersion);

} // namespace ledger
