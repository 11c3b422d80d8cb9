// The shared connection as the legacy windows use it.
#pragma once

#include "Database.h"

namespace legacy {

// The shared connection, opened first when it is not open (the loading
// windows close it when they load). An open connection is used as it is.
// When the open fails, the connection message has been shown and the
// unopened connection is returned: statements on it fail.
db::ConnectionPtr &openedConnection();

} // namespace legacy
