/*
 * Pure rule checks on operator accounts, free of the database: callers pass in the name, counts
 * and passwords they read from tblusers, and each function answers from those values alone.
 */
#include "Operators.h"

#include <QStringList>

namespace operators {

bool isReservedName(const QString &name, ReservedList list)
{
    static const QStringList full = {
        QStringLiteral("VE-RUSK"), QStringLiteral("PELNO"),         QStringLiteral("GOD"),
        QStringLiteral("JESUS"),   QStringLiteral("UNUSED"),        QStringLiteral("ADMIN"),
        QStringLiteral("ADMIN."),  QStringLiteral("ADMINISTRATOR"), QStringLiteral("ADMINISTRATOR."),
    };
    // The short list is the first four names, VE-RUSK to JESUS, so ADMIN and the other
    // administrator names are refused only for new accounts.
    static const QStringList shortList = full.mid(0, 4);
    const QString key = name.trimmed().toUpper();
    return (list == ReservedList::Full ? full : shortList).contains(key);
}

QString newAccountDesignation(const QString &currentUserName, int adminRows)
{
    QString desig = currentUserName.toUpper() == QLatin1String("PELNO") ? QStringLiteral("Admin")
                                                                        : QStringLiteral("User");
    // Example: signed in as "pelno" with one Admin row gives Admin; with two it gives User.
    if (adminRows >= 2)
        desig = QStringLiteral("User");
    return desig;
}

bool canAddAccount(int rows)
{
    return rows < kRowLimit;
}

bool isAdminDesignation(const QString &desig)
{
    return desig.toUpper() == QLatin1String("ADMIN");
}

bool passwordLongEnough(const QString &password)
{
    return password.size() >= kMinPasswordLength;
}

bool passwordsMatch(const QString &password, const QString &confirmation)
{
    return password.toLower() == confirmation.toLower();
}

} // namespace operators
