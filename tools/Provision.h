// Creating a new application database from the schema file.
#pragma once

#include <QString>

namespace provision {

// The schema's text, tables and voucher ledger (built into the program).
QString schemaSql();

// Creates an encrypted database at path from the schema. With
// deliveredRows, adds the one company row and the delivered accounts.
// Never touches an existing file: returns false with a reason instead.
bool createDatabase(const QString &path, const QString &passphrase, bool deliveredRows, QString *error = nullptr);

// Brings an existing database up to the current schema (nothing happens to
// a current one). Returns false with a reason; nothing is changed then.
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
