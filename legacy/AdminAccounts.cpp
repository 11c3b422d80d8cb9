/*
 * Checks administrators' sign-ins against tblusers, records sessions in usertrack and changes
 * passwords. checkSignIn reads the rows of one designation in id order and compares each with
 * sameCredential. changePassword reuses that check with the current password and updates only the
 * row it accepts. logSignIn opens a usertrack row and returns its id, which the caller keeps
 * (rowIdFromText reads it back from a label) and later passes to logSignOut to complete the row.
 */
#include "AdminAccounts.h"

#include "LegacyText.h"

namespace admin {

bool sameCredential(const QVariant &stored, const QString &typed)
{
    if (stored.isNull())
        return false;
    // Both sides are trimmed and put in capitals, so a stored " admin " matches a typed "Admin".
    return stored.toString().trimmed().toUpper() == typed.trimmed().toUpper();
}

SignInCheck checkSignIn(const db::ConnectionPtr &connection, const QString &designation, const QString &username,
                        const QString &password)
{
    SignInCheck check;
    db::Recordset rows;
    rows.open(QStringLiteral("select id,username,pasword,surname,othernames,designation from tblusers"
                             " where designation=? order by id"),
              connection, {designation});
    // A freshly opened recordset still at its start holds no row of the designation, so the
    // outcome stays NoAccount.
    if (rows.bof())
        return check;
    check.outcome = SignInCheck::Outcome::Refused;
    // The first row in id order that matches both credentials wins; a row whose user name matches
    // but whose password does not passes on to the next row.
    for (; !rows.eof(); rows.moveNext()) {
        if (!sameCredential(rows.field(QStringLiteral("UserName")), username)
            || !sameCredential(rows.field(QStringLiteral("pasword")), password))
            continue;
        check.outcome = SignInCheck::Outcome::Accepted;
        check.account.id = rows.number(QStringLiteral("id"));
        check.account.username = rows.text(QStringLiteral("UserName"));
        check.account.surname = rows.text(QStringLiteral("surname"));
        check.account.othernames = rows.text(QStringLiteral("othernames"));
        check.account.designation = rows.text(QStringLiteral("designation"));
        break;
    }
    return check;
}

qint64 logSignIn(const db::ConnectionPtr &connection, const QString &username, const QString &designation,
                 const QDateTime &when)
{
    connection->execute(QStringLiteral("INSERT INTO usertrack (username,login_time,user_level) values(?,?,?)"),
                       {username, legacy::generalDateText(when), designation});
    return connection->lastInsertId();
}

int logSignOut(const db::ConnectionPtr &connection, qint64 id, const QString &mode, const QDateTime &when)
{
    // An id of 0 or below runs no statement.
    if (id <= 0)
        return 0;
    return connection->execute(QStringLiteral("update usertrack set logout_time=?,logout_mode=? where id=?"),
                              {legacy::generalDateText(when), mode, id});
}

qint64 rowIdFromText(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // "12" gives 12; "-5", "abc" and the empty text give 0.
    return ok && id > 0 ? id : 0;
}

bool changePassword(const db::ConnectionPtr &connection, const QString &designation, const QString &username,
                    const QString &currentPassword, const QString &newPassword)
{
    const SignInCheck check = checkSignIn(connection, designation, username, currentPassword);
    if (check.outcome != SignInCheck::Outcome::Accepted)
        return false;
    // True only when exactly one row, the accepted one, was updated.
    return connection->execute(QStringLiteral("update tblusers set pasword=? where id=?"),
                              {newPassword, check.account.id})
           == 1;
}

} // namespace admin
