/*
 * Sets up the loading window on top of PinLoadWindow, with the hand-truck picture shown and also
 * used as the window icon. Its variables are one function-static object kept across instances.
 */
#include "frmcreate.h"
#include "ui_frmcreate.h"

#include "LoadingPictures.h"
#include "WindowHelpers.h"

#include <QIcon>

LoadVariables &frmcreate::variables()
{
    static LoadVariables variables;
    return variables;
}

void frmcreate::openModal(QWidget *owner)
{
    if (isLoaded() && instance().isVisible()) {
        instance().raise();
        instance().activateWindow();
        return;
    }
    win::runModal(&instance(), owner);
}

frmcreate::frmcreate()
    : PinLoadWindow(loading::Variant::AllDigits, variables()), ui(std::make_unique<Ui::frmcreate>())
{
    ui->setupUi(this);
    ui->Picture1->setPixmap(loading::handTruckPicture());
    setWindowIcon(QIcon(loading::handTruckPicture()));
    // Called last, once setupUi has built the layout it works on.
    Form_Load();
}

frmcreate::~frmcreate() = default;

void frmcreate::showAgain()
{
    instance().show();
}
