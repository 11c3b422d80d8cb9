#include "AppDb.h"
#include "Services.h"

namespace app {

namespace {
db::ConnectionPtr g_appConnection;
} // namespace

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
    // The previous object is dropped once the new one is open (or failed);
    // a recordset still open on it keeps it alive until the recordset
    // closes. Opening first keeps the database's log and its index in use,
    // instead of folding them away with the last connection and making
    // them anew.
    auto connection = std::make_shared<db::Connection>();
    try {
        connection->open(databasePath(), databasePassword());
        g_appConnection = connection;
        return true;
    } catch (const db::DbError &error) {
        g_appConnection = connection;
        ShowConnectionError(error.description());
        return false;
    }
}

} // namespace app
