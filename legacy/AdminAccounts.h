// The administrators' accounts and their sign-in log: the sign-in check, the
// rows of usertrack that a sign-in opens and a log-out or shut-down
// completes, and the password change.
#pragma once

#include "Database.h"

#include <QDateTime>
#include <QString>

namespace admin {

inline const QString kAdministratorI = QStringLiteral("Administrator I");
inline const QString kAdministratorII = QStringLiteral("Administrator II");

// How the legacy menu window closes a session in usertrack.
inline const QString kLoggedOut = QStringLiteral("Logged Out");
inline const QString kColdShutdown = QStringLiteral("Cold Shutdown");
inline const QString kAbortiveShutdown = QStringLiteral("Abortive Shutdown");

struct Account {
    qint64 id = 0;
    QString username;
    QString surname;
    QString othernames;
    QString designation;
};

// Whether two typed or stored texts are the same name or password: equal
// once leading and trailing blanks are removed and both are in capitals.
// A null stored value never matches.
bool sameCredential(const QVariant &stored, const QString &typed);

struct SignInCheck {
    enum class Outcome {
        NoAccount, // no row holds the designation
        Refused,   // rows hold it, but none with this user name and password
        Accepted,
    };
    Outcome outcome = Outcome::NoAccount;
    Account account; // when Accepted
};

// Matches a sign-in: among the rows of the designation, the first whose user
// name and then password are the same credential (sameCredential()) as
// typed. Throws db::DbError.
SignInCheck checkSignIn(const db::ConnectionPtr &connection, const QString &designation, const QString &username,
                        const QString &password);

// Opens the sign-in row of usertrack: the user name as typed, the time and
// the designation chosen; the password is never stored. Returns the new row's
// id. Throws db::DbError.
qint64 logSignIn(const db::ConnectionPtr &connection, const QString &username, const QString &designation,
                 const QDateTime &when);

// Completes the sign-in row id with the log-out time and mode. An id that is
// not a row number (nobody signed in) changes nothing. Returns the number of
// rows changed. Throws db::DbError.
int logSignOut(const db::ConnectionPtr &connection, qint64 id, const QString &mode, const QDateTime &when);

// The id written in a label, or 0 when the text is not a positive row number.
qint64 rowIdFromText(const QString &text);

// Replaces the password of the signed-in administrator: the row matched as
// checkSignIn() matches it with the credentials of the sign-in (or of the
// last change). Returns false, changing nothing, when no row matches.
// Throws db::DbError.
bool changePassword(const db::ConnectionPtr &connection, const QString &designation, const QString &username,
                    const QString &currentPassword, const QString &newPassword);

} // namespace admin
