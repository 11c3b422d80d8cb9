#include "AppDb.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

namespace {
QString g_appFolder;
db::ConnectionPtr g_appConnection;
} // namespace

QString appFolder()
{
    if (!g_appFolder.isEmpty())
        return g_appFolder;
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

db::ConnectionPtr &AppConnection()
{
    if (!g_appConnection)
        g_appConnection = std::make_shared<db::Connection>();
    return g_appConnection;
}

void ShowConnectionError(const QString &description)
{
    svc::MsgBox(QStringLiteral("Startup exception!") + QStringLiteral("\r\n") + description, svc::Icon::Information,
                svc::Buttons::Ok, QStringLiteral("Connection"));
}

bool OpenConnection()
{
    // The previous object is dropped here; a recordset still open on it keeps
    // it alive until the recordset closes.
    auto connection = std::make_shared<db::Connection>();
    g_appConnection = connection;
    try {
        connection->open(databasePath(), databasePassword());
        return true;
    } catch (const db::DbError &error) {
        ShowConnectionError(error.description());
        return false;
    }
}

} // namespace app
