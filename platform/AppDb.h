// The program-wide connection (the application folder and the database
// file are in AppFolder.h).
#pragma once

#include "AppFolder.h"
#include "Database.h"

#include <QString>

namespace app {

// The shared connection. Always holds an object: when empty, a fresh,
// unopened connection is made. Recordsets keep older objects alive.
db::ConnectionPtr &AppConnection();

// Stores a newly opened connection in AppConnection. On failure shows
// "Startup exception!", a line break and the error's description (information
// icon, title "Connection") and returns; AppConnection then holds the new,
// unopened connection. Returns whether the open succeeded.
bool OpenConnection();

// The connection message for a failed open.
void ShowConnectionError(const QString &description);

} // namespace app
