/*
 * Starts the main program, entering Qt's event loop only when shell::Main reports success.
 */
#include "Fonts.h"
#include "Module1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelno Cardmill"));
    app::loadFonts();
    if (!shell::Main())
        return 0;
    return application.exec();
}
