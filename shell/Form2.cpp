#include "Form2.h"
#include "ui_Form2.h"

#include "AppDb.h"
#include "Form1.h"
#include "Form3.h"
#include "RPrint.h"
#include "frmcreate.h"
#include "FrmDel.h"
#include "FrmUser.h"
#include "LIndex.h"
#include "Operators.h"
#include "PinLoadWindow.h"
#include "Pictures.h"
#include "Services.h"
#include "Session.h"
#include "StockCounts.h"
#include "WindowHelpers.h"
#include "frmcopy1.h"
#include "frmfieldutilities.h"
#include "splash.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

constexpr int kTwipsPerPixel = 15;

// Shows a panel label's text whole: the design font, made smaller only as
// far as the label's width needs (the substitute fonts run wider than the
// design's).
void fitText(QLabel *label, const QString &text)
{
    QVariant design = label->property("_designPointSize");
    if (!design.isValid()) {
        design = label->font().pointSizeF();
        label->setProperty("_designPointSize", design);
    }
    QFont font = label->font();
    font.setPointSizeF(design.toReal());
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > label->width() - 2)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setText(text);
}

// Download and shop addresses.
const QString kPgp32 = QStringLiteral("https://downloads.pelno.example/pgp/pgp-32bit.exe");
const QString kPgp64 = QStringLiteral("https://downloads.pelno.example/pgp/pgp-64bit.exe");
const QString kPgpBoth = QStringLiteral("https://downloads.pelno.example/pgp/pgp-32-64bit.zip");
const QString kShop = QStringLiteral("https://shop.pelno.example/");

} // namespace

Form2::State &Form2::state()
{
    static State s;
    return s;
}

Form2::Form2()
    : ui(std::make_unique<Ui::Form2>())
{
    ui->setupUi(this);
    ui->Picture1->setPixmap(shell::pictures::productLogo());
    ui->Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->adm->menuAction()->setEnabled(state().admEnabled);

    // The counts panel is placed once, from the restored width: the design
    // client width plus the side borders.
    const int w = (13800 / kTwipsPerPixel) + (frameGeometry().width() - geometry().width());
    ui->frmprinted->move(w - 150 / kTwipsPerPixel, 500 / kTwipsPerPixel);
    ui->frmunprinted->move(w - (ui->frmprinted->width() + 200 / kTwipsPerPixel), 500 / kTwipsPerPixel);

    for (QWidget *frame : {ui->frmprinted, ui->frmunprinted}) {
        for (QLabel *label : frame->findChildren<QLabel *>())
            fitText(label, label->text());
    }

    connectMenus();
    connect(ui->McToolBar1, &McToolBar::ButtonClick, this, &Form2::toolbarClick);
    win::onActivate(this, [this] { Form_Activate(); });
    // A loading window left open modeless by "&Refresh" returns to nobody
    // when it closes: the counts follow its loads all the same.
    connect(&PinLoadWindow::events(), &LoadWindowEvents::modelessClosed, this, [this] { Form_Activate(); });
}

Form2::~Form2()
{
    // The main window lives as long as the program: should it ever be
    // destroyed, the program ends with it.
    svc::process().endNow(0);
}

void Form2::connectMenus()
{
    connect(ui->imp, &QAction::triggered, this, [this] { openImport(); });
    connect(ui->cpw, &QAction::triggered, this, &Form2::changePassword);
    connect(ui->li, &QAction::triggered, this, [this] { openReferenceList(); });
    connect(ui->lcapp, &QAction::triggered, this, &Form2::lockApplication);
    connect(ui->sapp, &QAction::triggered, this, &Form2::shutdownApplication);

    const struct {
        QAction *print;
        QAction *reprint;
        const char *code;
    } networks[] = {
        {ui->airtel, ui->air1, "AIRTEL"}, {ui->eti, ui->eti1, "ETISALAT"}, {ui->glo, ui->glo1, "GLO"},
        {ui->mtn, ui->mtn1, "MTN"},       {ui->star, ui->star1, "STARCOMMS"}, {ui->visa, ui->v1, "VISAFONE"},
    };
    for (const auto &n : networks) {
        const QString code = QString::fromLatin1(n.code);
        connect(n.print, &QAction::triggered, this, [this, code] { openPrint(code); });
        connect(n.reprint, &QAction::triggered, this, [this, code] { openReprint(code); });
    }

    connect(ui->cdet, &QAction::triggered, this, [this] { win::runModal(&frmfieldutilities::instance(), this); });
    connect(ui->nu, &QAction::triggered, this, [this] { win::runModal(&frmcopy1::instance(), this); });
    connect(ui->ppin, &QAction::triggered, this,
            [this] { openFlush(QStringLiteral("Printed"), QStringLiteral("Flush Printed Vouchers")); });
    connect(ui->ldp, &QAction::triggered, this,
            [this] { openFlush(QStringLiteral("Loaded"), QStringLiteral("Flush Loaded Vouchers")); });
    connect(ui->delU, &QAction::triggered, this, &Form2::openUserList);
    connect(ui->abt, &QAction::triggered, this, [this] { win::runModal(&splash::instance(), this); });

    // Opening the download submenu is itself a click that opens the
    // combined installer's address.
    connect(ui->dpgp, &QMenu::aboutToShow, this, [] { svc::ShellOpenMaximized(kPgpBoth); });
    connect(ui->pgtt, &QAction::triggered, this, [] { svc::ShellOpenMaximized(kPgp32); });
    connect(ui->pgpsf, &QAction::triggered, this, [] { svc::ShellOpenMaximized(kPgp64); });
    connect(ui->pgpcomb, &QAction::triggered, this, [] { svc::ShellOpenMaximized(kPgpBoth); });
    connect(ui->pbp, &QAction::triggered, this, [] { svc::ShellOpenMaximized(kShop); });
    connect(ui->uman, &QAction::triggered, this,
            [] { svc::shell().openNormal(app::appPath(QStringLiteral("RechargeCardPrintingManual.pdf"))); });
    connect(ui->bcasr, &QAction::triggered, this, [this] {
        showMessages({QStringLiteral("Become a Pelno Cardmill reseller and earn a commission on every copy you "
                                     "sell.\r\nResellers buy licences at a discount and receive free updates for "
                                     "their customers."),
                      QStringLiteral("To register as a reseller, contact Pelno Software:\r\n"
                                     "sales@pelno.example, 0800 000 0000.\r\nPayment is by bank transfer; "
                                     "details are sent with your registration.")},
                     QStringLiteral("Make Profits"));
    });
    connect(ui->cust, &QAction::triggered, this, [this] {
        showMessages({QStringLiteral("Pelno Software builds customized versions of Pelno Cardmill with your "
                                     "company's name, logo and voucher layouts.\r\nContact "
                                     "sales@pelno.example or 0800 000 0000.")},
                     QStringLiteral("Customized Software"));
    });
}

void Form2::showMessages(const QStringList &texts, const QString &title)
{
    for (const QString &text : texts)
        svc::MsgBox(text, svc::Icon::Information, svc::Buttons::Ok, title);
}

int Form2::GetUnVouchers(const QString &netwk, const QString &psta)
{
    return stock_counts::GetUnVouchers(netwk, psta);
}

int Form2::GetVouchers(const QString &netwk, const QString &psta)
{
    return stock_counts::GetVouchers(netwk, psta);
}

void Form2::Form_Activate()
{
    const struct {
        QLabel *unprinted;
        QLabel *printed;
        const char *code;
    } steps[] = {
        {ui->Label2, ui->Label25, "MTN"},      {ui->Label10, ui->Label17, "AIRTEL"},
        {ui->Label8, ui->Label19, "ETISALAT"}, {ui->Label12, ui->Label15, "GLO"},
        {ui->Label6, ui->Label21, "VISAFONE"}, {ui->Label4, ui->Label23, "STARCOMMS"},
    };
    for (const auto &step : steps) {
        const QString code = QString::fromLatin1(step.code);
        fitText(step.unprinted, QString::number(GetUnVouchers(code, QStringLiteral("Unused"))));
        fitText(step.printed, QString::number(GetVouchers(code, QStringLiteral("Printed"))));
    }
}

void Form2::popup(QMenu *menu, int xTwips, int yTwips)
{
    menu->exec(ui->centralwidget->mapToGlobal(QPoint(xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel)));
}

void Form2::toolbarClick(int index)
{
    // A failure while a toolbar click is handled ends the click quietly.
    try {
        switch (index) {
        case 1: popup(ui->fl, 0, 500); break;
        case 3: popup(ui->prnt, 1700, 500); break;
        case 5:
            if (operators::isAdminDesignation(app::CurrentUserDesig()))
                popup(ui->adm, 3400, 500);
            break;
        case 7: popup(ui->hlp, 5100, 500); break;
        case 9: popup(ui->mor, 6900, 500); break;
        case 11: lockApplication(); break;
        case 13: shutdownApplication(); break;
        default: break;
        }
    } catch (...) {
    }
}

void Form2::changePassword()
{
    if (operators::isAdminDesignation(app::CurrentUserDesig())) {
        svc::MsgBox(QStringLiteral("Operation Denied! Administrator's password cannot be changed."),
                    svc::Icon::Critical, svc::Buttons::Ok, QStringLiteral("Admin Password"));
        return;
    }
    frmcopy1 &staff = frmcopy1::instance();
    staff.Text1()->setText(app::CurrentUserName());
    staff.Text1()->setEnabled(false);
    win::runModal(&staff, this);
}

void Form2::lockApplication()
{
    app::CurrentUserName().clear();
    app::CurrentUserDesig().clear();
    state().admEnabled = false;
    ui->adm->menuAction()->setEnabled(false);
    Form1::showOver(this);
}

void Form2::shutdownApplication()
{
    if (svc::MsgBox(QStringLiteral("Are you sure you want to exit the system?"), svc::Icon::Question,
                    svc::Buttons::YesNo, QStringLiteral("Exit"))
        == svc::Answer::Yes)
        svc::process().endNow(0);
}

void Form2::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (svc::MsgBox(QStringLiteral("Are you sure you want to terminate the Application?"), svc::Icon::Question,
                    svc::Buttons::YesNo, QStringLiteral("Pelno Software"))
        == svc::Answer::Yes)
        svc::process().endNow(0);
}

void Form2::openUserList()
{
    // A deletion in the user list closes it and asks for a fresh one, so the
    // list is read anew; each one is a modal window of its own.
    do {
        win::runModal(&FrmUser::instance(), this);
    } while (FrmUser::takeReopenRequest());
}

void Form2::openImport()
{
    // The loading window runs modally; this window recounts when it closes.
    frmcreate::openModal(this);
}

void Form2::openPrint(const QString &network)
{
    // Form3 takes the network code in its Label9 and runs modally; this
    // window recounts when it closes.
    Form3::openFor(network, this);
}

void Form2::openReprint(const QString &network)
{
    // RPrint takes the network code in its Label9 and runs modally; this
    // window recounts when it closes.
    RPrint::openFor(network, this);
}

void Form2::openFlush(const QString &mode, const QString &heading)
{
    // The flushing window takes its mode in Label4 and its heading in
    // Label1 and runs modally; this window recounts when it closes.
    FrmDel::openFor(mode, heading, this);
}

void Form2::openReferenceList()
{
    // The batch reference list runs modally; this window recounts when it
    // closes.
    LIndex::openFor(this);
}
