/*
 * Returns the shared connection, opening it first only when closed.
 */
#include "LegacyConnection.h"

#include "AppDb.h"

namespace legacy {

db::ConnectionPtr &openedConnection()
{
    if (!app::AppConnection()->isOpen())
        app::OpenConnection();
    return app::AppConnection();
}

} // namespace legacy
