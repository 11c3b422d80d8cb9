// The database's voucher schema: its version, the upgrade of a database made
// by an earlier version, and the keys of the PIN register.
#pragma once

#include "Database.h"

#include <QByteArray>
#include <QString>

namespace schema {

// The version a current database carries in its user_version.
inline constexpr int kVersion = 6;

// The tables (schema.sql) and the voucher ledger's indexes, tally and
// register (schema-ledger.sql), as built into the program.
QString tablesSql();
QString ledgerSql();

// The database's user_version. Throws db::DbError.
int version(db::Connection &connection);

// Brings a database of an earlier version up to date in one transaction, to
// the schema of a new database: the tally's triggers and the indexes of
// earlier versions go (the ledger keeps the tally itself), and every index,
// table and register of the ledger is made where missing. A database older
// than version 5 also has its tally made anew from LoadedPin,
// every stored PIN registered (the register's earlier keys stay), and the
// statuses of LoadedPin_Suppl and LoadedPin_Suppl_2 brought in step with
// LoadedPin voucher by voucher. A current database is left alone. Throws
// db::DbError; nothing changes then.
void upgrade(db::Connection &connection);

// The keyed hash (16 bytes) under which a PIN is registered: never the PIN
// itself. Blanks around the PIN and letter case do not count. Throws
// db::DbError when the hash cannot be computed.
QByteArray pinKey(const QString &pin);

} // namespace schema
