// The program-wide connection and the application folder.
#pragma once

#include "Database.h"

#include <QString>

namespace app {

// The folder that holds the program file; every run-time file is looked up
// here. Tests point it at a temporary folder.
QString appFolder();
void setAppFolder(const QString &folder);
// appFolder() + "/" + name.
QString appPath(const QString &name);

// The database file's name and its password.
inline const QString kDatabaseFile = QStringLiteral("ZavIvi.kemb");
QString databasePassword();
QString databasePath();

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
