// Child process of the start-up tests: a program of its own, as a second
// copy of the application or one started by another user would be.
//   shell_startup_child lock <application folder>
//     takes the instance lock, says "held" or "refused", then waits to be
//     killed (or ends when its standard input closes).
//   shell_startup_child main <application folder> [uid]
//     runs the start procedure (as the user uid when given) and prints each
//     message as "MSG <title>|<text>" and then "MAIN 1" or "MAIN 0".
//   shell_startup_child start <application folder>
//     as main, but ends as the program does when its start is refused: by
//     returning from main, so that its connection is closed.
//   shell_startup_child hold <application folder>
//     holds the instance lock and two connections, as the running program
//     does after OpenConnection while a recordset keeps the old one, and
//     says "ready". Each line "mark <n>" on its standard input then reads on
//     both connections, marks MTN voucher n of batch B1 printed, opens a
//     connection anew and reads on it, and says "marked" or "error <text>".
//     It waits to be killed.
#include "AppDb.h"
#include "Module1.h"
#include "VoucherLedger.h"
#include "Services.h"
#include "SingleInstance.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

class PrintedMessages : public svc::MessageService {
public:
    svc::Answer show(const QString &text, svc::Icon, svc::Buttons, const QString &title) override
    {
        QString flat = text;
        flat.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        std::printf("MSG %s|%s\n", qPrintable(title), qPrintable(flat));
        std::fflush(stdout);
        return svc::Answer::Ok;
    }
};

int hold(int argc, char **argv, const QString &folder)
{
    QCoreApplication application(argc, argv);
    app::setAppFolder(folder);
    PrintedMessages messages;
    svc::setMessages(&messages);
    app::SingleInstance instance(folder);
    if (instance.anotherIsRunning() || !app::OpenConnection())
        return 3;
    db::ConnectionPtr older = app::AppConnection();
    if (!app::OpenConnection())
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        long number = 0;
        if (std::sscanf(line, "mark %ld", &number) != 1)
            continue;
        try {
            older->scalar(QStringLiteral("SELECT count(*) FROM tblusers"));
            app::AppConnection()->scalar(QStringLiteral("SELECT count(*) FROM tblusers"));
            ledger::VoucherSet vouchers;
            vouchers.add(QStringLiteral("MTN"), QStringLiteral("B1"), {number});
            ledger::markPrinted(*app::AppConnection(), vouchers, QStringLiteral("Kid"));
            if (!app::OpenConnection())
                throw db::DbError(QStringLiteral("OpenConnection failed"));
            app::AppConnection()->scalar(QStringLiteral("SELECT count(*) FROM LoadedPin"));
            std::printf("marked\n");
        } catch (const db::DbError &error) {
            std::printf("error %s\n", qPrintable(error.description()));
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "lock") == 0) {
        app::SingleInstance instance(folder);
        std::printf("%s\n", instance.anotherIsRunning() ? "refused" : "held");
        std::fflush(stdout);
        char buffer[16];
        while (::read(0, buffer, sizeof buffer) > 0) {
        }
        return 0;
    }
    if (std::strcmp(argv[1], "hold") == 0)
        return hold(argc, argv, folder);
    const bool start = std::strcmp(argv[1], "start") == 0;
    if (std::strcmp(argv[1], "main") != 0 && !start)
        return 2;
    if (argc > 3) {
        const auto id = static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10));
        if (::setgid(id) != 0 || ::setuid(id) != 0) {
            std::printf("cannot become %u\n", unsigned(id));
            return 3;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    app::setAppFolder(folder);
    PrintedMessages messages;
    svc::setMessages(&messages);
    const bool started = shell::Main();
    std::printf("MAIN %d\n", started ? 1 : 0);
    std::fflush(stdout);
    if (start && !started)
        return 0;
    std::_Exit(0); // no window's closing code
}
