#include "frmcreate.h"
#include "ui_frmcreate.h"

#include "LoadingPictures.h"
#include "WindowHelpers.h"

#include <QIcon>

QPointer<frmcreate> frmcreate::s_instance;

frmcreate &frmcreate::instance()
{
    if (!s_instance)
        s_instance = new frmcreate;
    return *s_instance;
}

bool frmcreate::isLoaded()
{
    return !s_instance.isNull();
}

void frmcreate::dropInstance()
{
    delete s_instance.data();
}

LoadVariables &frmcreate::variables()
{
    static LoadVariables variables;
    return variables;
}

void frmcreate::openModal(QWidget *owner)
{
    if (s_instance && s_instance->isVisible()) {
        s_instance->raise();
        s_instance->activateWindow();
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
    Form_Load();
}

frmcreate::~frmcreate() = default;

void frmcreate::detachInstance()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void frmcreate::showAgain()
{
    instance().show();
}
