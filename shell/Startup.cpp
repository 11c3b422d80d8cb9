// Shows the start-up screen once start-up has passed its checks.
#include "Module1.h"

#include "splashh.h"

#include <QApplication>

namespace shell {

bool showStartupScreen()
{
    // The program ends only through its own exits (sign-in Close, Shutdown,
    // the set-up's Cancel), never because no window happens to be visible,
    // as between the start-up screen and the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    splashh::load();
    return true;
}

} // namespace shell
