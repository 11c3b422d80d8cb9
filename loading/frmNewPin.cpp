/*
 * Sets up the 17-digit MTN loading window on top of PinLoadWindow. The constructor builds the
 * layout, adds the picture and the access-key target, then calls Form_Load. The window variables
 * live in one function-static object that every instance shares.
 */
#include "frmNewPin.h"
#include "ui_frmNewPin.h"

#include "LoadingPictures.h"
#include "WindowHelpers.h"

LoadVariables &frmNewPin::variables()
{
    static LoadVariables variables;
    return variables;
}

void frmNewPin::openModal(QWidget *owner)
{
    // A window left open modeless is brought forward instead of being run modal a second time.
    if (isLoaded() && instance().isVisible()) {
        instance().raise();
        instance().activateWindow();
        return;
    }
    win::runModal(&instance(), owner);
}

frmNewPin::frmNewPin()
    : PinLoadWindow(loading::Variant::Mtn17, variables()), ui(std::make_unique<Ui::frmNewPin>())
{
    ui->setupUi(this);
    ui->Picture1->setPixmap(loading::handTruckPicture());
    // Label1 stands last in this window's tab order, so its access key leads
    // to the first control of the order, not to the index box.
    auto *accessTarget = new QWidget(this);
    accessTarget->setObjectName(QStringLiteral("Label1Target"));
    accessTarget->setFocusPolicy(Qt::ClickFocus);
    accessTarget->setFocusProxy(ui->OptVisa);
    accessTarget->hide();
    ui->Label1->setBuddy(accessTarget);
    Form_Load();
}

frmNewPin::~frmNewPin() = default;

void frmNewPin::showAgain()
{
    instance().show();
}

int frmNewPin::DigitsOnlyKeyPress(int KeyAscii)
{
    // Example: '5' (53) and Backspace (8) are returned unchanged, while 'a' (97) gives 0.
    const bool kept = KeyAscii == 8 || (KeyAscii > 0 && win::isDigitChar(QChar(KeyAscii)));
    return kept ? KeyAscii : 0;
}

void frmNewPin::Reserved(const QString &) {}

void frmNewPin::Reserved2() {}

void frmNewPin::Reserved3() {}
