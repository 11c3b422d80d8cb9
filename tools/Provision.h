// The application database as a whole: creating a new one from the schema,
// bringing one made by an earlier version up to date, and the accounts'
// passwords.
#pragma once

#include "Database.h"

#include <QString>

namespace provision {

// The version a current database carries in its user_version.
inline constexpr int kSchemaVersion = 6;

// The schema's text: the application's own tables (schema.sql) and the
// voucher ledger's (built into the program).
QString schemaSql();

// The database's user_version. Throws db::DbError.
int schemaVersion(db::Connection &connection);

// Brings a database made by an earlier version of the program up to the
// schema of a new one, in one transaction: the voucher ledger's part (see
// ledger::upgradeVoucherSchema, whose register key the caller has handed
// over), then the version. A database of the current version or a later
// one gets whatever table or index of the voucher schema it lacks, and is
// not written at all when it lacks none. Throws db::DbError; nothing
// changes then.
void upgrade(db::Connection &connection);

// Creates an encrypted database at path from the schema. With
// deliveredRows, adds the one company row and the delivered accounts.
// Never touches an existing file: returns false with a reason instead.
bool createDatabase(const QString &path, const QString &passphrase, bool deliveredRows, QString *error = nullptr);

// Brings an existing database up to the current schema (see upgrade), with
// its passphrase as the PIN register's key. Returns false with a reason;
// nothing is changed then.
bool upgradeDatabase(const QString &path, const QString &passphrase, QString *error = nullptr);

// Sets the password of an existing account (user name compared without
// regard to letter case). Returns false with a reason when the database
// cannot be opened or no such account exists; nothing is changed then.
bool setPassword(const QString &path, const QString &passphrase, const QString &username, const QString &password,
                 QString *error = nullptr);

// The delivered accounts: name, initial password, designation.
struct Account {
    QString username;
    QString password;
    QString desig;
};
QList<Account> deliveredAccounts();

} // namespace provision
