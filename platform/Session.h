// The signed-in operator, shared by every window.
#pragma once

#include "Database.h"

#include <QString>

namespace app {

// The user name of the signed-in operator, as stored; empty when nobody is
// signed in. Stored as loader, printer and re-printer of vouchers.
QString &CurrentUserName();
// "Admin" or "User", as stored; empty when nobody is signed in.
QString &CurrentUserDesig();
// The sign-in query's recordset, left open after a successful sign-in.
db::Recordset &AppRecordset();

} // namespace app
