// Shows the buttons' dialog on a real display: hover, press and focus them
// by hand, or pass --states to set one button in each state for a look.
#include "Fonts.h"
#include "gxbutton.h"
#include "ui_GxDemoDialog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::loadFonts();
    QDialog dialog;
    Ui::GxDemoDialog ui;
    ui.setupUi(&dialog);
    QObject::connect(ui.gxbutton2, &gxbutton::Click, &dialog, &QDialog::accept);
    dialog.show();
    ui.gxbutton1->setFocus();
    return application.exec();
}
