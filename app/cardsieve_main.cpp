// The application folder's second program: the bulk PIN extraction window,
// opened directly. Its "&Close" ends the program.
#include "Cardsieve.h"
#include "Fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    extract::nameApplication();
    app::loadFonts();
    if (!extract::startExtractor())
        return 0;
    const int code = application.exec();
    extract::stopExtractor();
    return code;
}
