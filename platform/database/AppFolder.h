// The application folder and the database file in it, with its passphrase.
#pragma once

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

} // namespace app
