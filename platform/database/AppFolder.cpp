/*
 * Resolves the application folder (an override set by setAppFolder, else the program's folder,
 * else the working directory) and builds run-time file paths, including the database's, from it.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

namespace {
QString g_appFolder;
} // namespace

QString appFolder()
{
    // Setting an empty folder clears the override, so lookup falls back to the defaults again.
    if (!g_appFolder.isEmpty())
        return g_appFolder;
    // Before a QCoreApplication exists, the program's folder is unknown, so the working directory
    // is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setAppFolder(const QString &folder)
{
    g_appFolder = folder;
}

QString appPath(const QString &name)
{
    return appFolder() + QLatin1Char('/') + name;
}

QString databasePassword()
{
    return QStringLiteral("wEBRA@KMQ804736");
}

QString databasePath()
{
    return appPath(kDatabaseFile);
}

} // namespace app
