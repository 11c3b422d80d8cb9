// Rules on the operator table tblusers: reserved names, the designation of
// a new account, the row limit and the password rules.
#pragma once

#include <QString>

namespace operators {

// The full list applies when registering a new account, the short list when
// replacing the password of an existing one.
enum class ReservedList { Full, Short };

// Whether name, with its leading and trailing blanks removed and
// upper-cased, is a reserved name of the list.
bool isReservedName(const QString &name, ReservedList list);

// The designation of a new account: "Admin" when the signed-in name,
// upper-cased (not trimmed), is "PELNO" and fewer than two "Admin" rows
// exist; otherwise "User".
QString newAccountDesignation(const QString &currentUserName, int adminRows);

// The operator table holds at most this many rows, the built-in one included.
inline constexpr int kRowLimit = 4;
bool canAddAccount(int rows);

// Whether a designation counts as an administrator's ("ADMIN" in any case).
bool isAdminDesignation(const QString &desig);

// A password needs at least six characters.
inline constexpr int kMinPasswordLength = 6;
bool passwordLongEnough(const QString &password);
// Password and confirmation match when equal after lower-casing both.
bool passwordsMatch(const QString &password, const QString &confirmation);

} // namespace operators
