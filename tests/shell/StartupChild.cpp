// Child process of the start-up tests: a program of its own, as a second
// copy of the application or one started by another user would be.
//   shell_startup_child lock <application folder>
//     takes the instance lock, says "held" or "refused", then waits to be
//     killed (or ends when its standard input closes).
//   shell_startup_child main <application folder> [uid]
//     runs the start procedure (as the user uid when given) and prints each
//     message as "MSG <title>|<text>" and then "MAIN 1" or "MAIN 0".
#include "AppDb.h"
#include "Module1.h"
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
    if (std::strcmp(argv[1], "main") != 0)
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
    std::_Exit(0); // no window's closing code
}
