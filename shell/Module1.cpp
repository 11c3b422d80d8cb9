#include "Module1.h"

#include "AppDb.h"
#include "LegacyWindows.h"
#include "PinRegister.h"
#include "Provision.h"
#include "Services.h"
#include "SingleInstance.h"
#include "frmLd.h"

#include <memory>

namespace shell {

namespace {
std::unique_ptr<app::SingleInstance> g_instance;
}

bool Main()
{
    // The instance lock first: a second copy ends without touching the
    // database. Were it to open and close the file, it could take the
    // running copy's connections for gone and fold away the log they write.
    g_instance = std::make_unique<app::SingleInstance>(app::appFolder());
    if (g_instance->anotherIsRunning()) {
        svc::MsgBox(QStringLiteral("Pelno Cardmill Application is already running"), svc::Icon::Critical,
                    svc::Buttons::Ok, QStringLiteral("Pelno Software"));
        return false;
    }
    if (!g_instance->error().isEmpty()) {
        // Without the lock a second copy could print the same vouchers.
        app::ShowConnectionError(g_instance->error());
        return false;
    }

    // The PIN register is keyed by the database's passphrase.
    ledger::setRegisterKey(app::databasePassword());
    auto &connection = app::AppConnection();
    connection = std::make_shared<db::Connection>();
    try {
        connection->open(app::databasePath(), app::databasePassword());
        // A database that cannot be written would fail at the first load or
        // print, long after start: refused here instead.
        connection->checkWritable();
    } catch (const db::DbError &error) {
        connection->close();
        app::ShowConnectionError(error.description());
        return false;
    }

    // A database made by an earlier version gets the current voucher
    // schema before anything reads it.
    try {
        provision::upgrade(*connection);
    } catch (const db::DbError &error) {
        app::ShowConnectionError(error.description());
        return false;
    }
    // A database made by an earlier version keeps its rollback journal
    // until it is opened alone; the program works with either.
    try {
        connection->useWriteAheadLog();
    } catch (const db::DbError &) {
    }

    QString error;
    if (!frmLd::load(&error)) {
        app::ShowConnectionError(error);
        return false;
    }

    linkLegacyWindows();
    return showStartupScreen();
}

} // namespace shell
