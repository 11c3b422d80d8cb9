#include "Provision.h"
#include "AccountText.h"
#include "PinRegister.h"
#include "VoucherSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

static void initAppSchemaResource()
{
    Q_INIT_RESOURCE(appschema);
}

namespace provision {

namespace {

QString appTablesSql()
{
    initAppSchemaResource();
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString schemaSql()
{
    const QString tables = appTablesSql();
    const QString vouchers = ledger::voucherSchemaSql();
    if (tables.isEmpty() || vouchers.isEmpty())
        return {};
    return tables + QLatin1Char('\n') + vouchers + QStringLiteral("\nPRAGMA user_version = %1;\n").arg(kSchemaVersion);
}

int schemaVersion(db::Connection &connection)
{
    return int(connection.scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void upgrade(db::Connection &connection)
{
    // A database with the current schema is not written at all.
    if (schemaVersion(connection) >= kSchemaVersion && ledger::missingVoucherSchema(connection).isEmpty())
        return;
    db::Transaction transaction(connection);
    // Read under the write lock: another process may have brought the
    // database up to date meanwhile.
    const int from = schemaVersion(connection);
    if (from < kSchemaVersion) {
        // Every version so far changed the voucher part only; the
        // application's own tables are as the first version made them.
        ledger::upgradeVoucherSchema(connection, from);
        connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    } else {
        // The version alone does not prove the schema: the previous program
        // upgraded a version-5 database to version 6 without its batch index.
        ledger::completeVoucherSchema(connection);
    }
    transaction.commit();
}

QList<Account> deliveredAccounts()
{
    // The built-in administrator and the service account. The service
    // account is a "User" so that, signed in, it can register one more
    // "Admin" (the rule allows new administrators while fewer than two exist).
    return {
        {QStringLiteral("Ve-Rusk"), QStringLiteral("verusk2026"), QStringLiteral("Admin")},
        {QStringLiteral("PELNO"), QStringLiteral("pelno2026"), QStringLiteral("User")},
    };
}

bool createDatabase(const QString &path, const QString &passphrase, bool deliveredRows, QString *error)
{
    auto setError = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (QFileInfo::exists(path))
        return setError(QStringLiteral("'%1' already exists; it is left as it is.").arg(path));
    const QString sql = schemaSql();
    if (sql.isEmpty())
        return setError(QStringLiteral("The schema file is missing from the program."));

    // Build under a temporary name and rename into place, so a failure never
    // leaves a half-made database under the real name.
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        db::Connection connection;
        connection.create(temp, passphrase);
        db::Transaction tx(connection);
        connection.executeScript(sql);
        if (deliveredRows) {
            connection.execute(QStringLiteral("INSERT INTO institution (cname, clocation, name) VALUES (?, ?, ?)"),
                               {QStringLiteral("Your Company Name"), QStringLiteral("Your Location"),
                                QStringLiteral("Your Company Name")});
            for (const Account &account : deliveredAccounts())
                connection.execute(QStringLiteral("INSERT INTO tblusers (username, pasword, desig) VALUES (?, ?, ?)"),
                                   {account.username, account.password, account.desig});
        }
        tx.commit();
        if (!connection.useWriteAheadLog())
            throw db::DbError(QStringLiteral("The new database could not be given its write-ahead log."));
        connection.close();
    } catch (const db::DbError &e) {
        QFile::remove(temp);
        return setError(e.description());
    }
    if (QFileInfo::exists(path) || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return setError(QStringLiteral("Could not put the new database in place at '%1'.").arg(path));
    }
    return true;
}

bool upgradeDatabase(const QString &path, const QString &passphrase, QString *error)
{
    try {
        db::Connection connection;
        connection.open(path, passphrase);
        ledger::setRegisterKey(passphrase);
        upgrade(connection);
        connection.useWriteAheadLog();
    } catch (const db::DbError &e) {
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

bool setPassword(const QString &path, const QString &passphrase, const QString &username, const QString &password,
                 QString *error)
{
    auto setError = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (password.isEmpty())
        return setError(QStringLiteral("The new password is empty."));
    if (accounts::holdsSingleQuote(password))
        return setError(accounts::singleQuoteRefusal());
    try {
        db::Connection connection;
        connection.open(path, passphrase);
        db::Transaction tx(connection);
        const int changed = connection.execute(QStringLiteral("UPDATE tblusers SET pasword=? WHERE username=?"),
                                               {password, username});
        if (changed == 0)
            return setError(QStringLiteral("There is no account named '%1'.").arg(username));
        tx.commit();
    } catch (const db::DbError &e) {
        return setError(e.description());
    }
    return true;
}

} // namespace provision
