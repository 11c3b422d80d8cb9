// Child process of the killed-flush test: flushes one batch of the database
// of an application folder and, once the flush has changed the given number
// of rows, says "flushing" on standard output and waits to be killed.
//   stock_flush_child <application folder> <network> <batch> <status> <rows>
#include "AppFolder.h"
#include "PinRegister.h"
#include "VoucherLedger.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int g_rows = 0;

int progress(void *handle)
{
    if (sqlite3_total_changes(static_cast<sqlite3 *>(handle)) >= g_rows) {
        std::printf("flushing\n");
        std::fflush(stdout);
        for (;;)
            ::sleep(1);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6)
        return 2;
    app::setAppFolder(QString::fromLocal8Bit(argv[1]));
    ledger::setRegisterKey(app::databasePassword());
    db::Connection connection;
    connection.open(app::databasePath(), app::databasePassword());
    // Little memory for pages: changed pages reach the file before the
    // commit, whatever cache the flush asks for.
    sqlite3_soft_heap_limit64(256 * 1024);
    g_rows = std::atoi(argv[5]);
    sqlite3_progress_handler(connection.handle(), 100, progress, connection.handle());
    ledger::flush(connection, QString::fromLocal8Bit(argv[4]),
                  ledger::FlushScope::batchOf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])));
    std::printf("done\n");
    return 0;
}
