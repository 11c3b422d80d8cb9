/*
 * Builds and runs the menu window: a File menu, a toolbar laid out from a fixed design table, a
 * clock ticking every 100 ms, and labels that signIn fills. Toolbar buttons and separators share
 * one position list, so the buttons sit at odd positions 1 to 13, and mnu_ButtonClick and
 * setButtonEnabled use those numbers. Log-out, lock and shut-down read the session back from the
 * labels. Sign-out and shut-down are logged through admin::logSignOut using the row id kept in
 * Label8. State().LoggedOut joins LogOut to closeEvent, deciding between a normal and an aborted
 * shut-down.
 */
#include "frmmenu.h"
#include "ui_frmmenu.h"

#include "AdminAccounts.h"
#include "AppDb.h"
#include "ControlsVisible.h"
#include "LegacyConnection.h"
#include "LegacyLinks.h"
#include "LegacyPictures.h"
#include "LegacyText.h"
#include "Services.h"
#include "WindowHelpers.h"
#include "frmAdmin.h"
#include "frmlock.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// ScaleWidth and ScaleHeight multiply by this and centredPosition divides back: a 600-pixel client
// width reads as 9000 twips, then 600 again.
constexpr int kTwipsPerPixel = 15;

// One button of the toolbar: caption, tooltip, whether it starts enabled and
// its drop-down items (text and tag; a text "-" is a separator).
struct ButtonDesign {
    const char *caption;
    const char *tooltip;
    bool enabled;
    QStyle::StandardPixmap icon;
    std::vector<std::pair<const char *, const char *>> items;
};

// The order fixes the toolbar positions: Registration 1, Administrator 3, Settings 5, Users 7,
// Lock System 9, Notifications 11, About 13. Administrator and Settings start disabled until
// signIn enables 3 and 5.
const std::vector<ButtonDesign> &toolbarDesign()
{
    static const std::vector<ButtonDesign> design = {
        {"Registration", "Staff Registration", true, QStyle::SP_FileDialogDetailedView,
         {{"Staff Registration", "gr"}, {"-", "mi"}, {"Print Registration Data", "ar"}}},
        {"Administrator", "Admin. Options", false, QStyle::SP_ComputerIcon,
         {{"Create Users", "cu"},
          {"-", ""},
          {"Staff Registration", "cr"},
          {"-", ""},
          {"Print Registration Data", "pcr"},
          {"-", "ss"},
          {"Print Users Report", "urpt"},
          {"-", "y"},
          {"Change Password", "cpw"},
          {"-", "fs"},
          {"Log Out", "alout"}}},
        {"Settings", "System Settings", false, QStyle::SP_FileDialogContentsView,
         {{"Update fields", "jlev"}, {"-", "imn"}, {"Backup Database", "slev"}}},
        {"Users", "Users' Operation", true, QStyle::SP_DirHomeIcon,
         {{"Search Record", "src"}, {"-", "e"}, {"Log out", "lout"}}},
        // Offered only while an administrator is signed in: the lock screen
        // opens only with the signed-in administrator's password.
        {"Lock System", "Lock System", false, QStyle::SP_DialogNoButton, {}},
        {"Notifications", "Read Notifications", true, QStyle::SP_MessageBoxInformation, {}},
        {"About", "About Application", true, QStyle::SP_DialogHelpButton, {}},
    };
    return design;
}

// closeEvent appends the closing text (name and time) to one of these.
const QString kNormalShutdown =
    QStringLiteral(" N O R M A L    A P P L I C A T I O N    S H U T D O W N    I N I T I A T E D");
const QString kAbortedShutdown =
    QStringLiteral(" A B O R T E D    A P P L I C A T I O N    S H U T D O W N    I N I T I A T E D");

} // namespace

frmmenu::State &frmmenu::state()
{
    // A function-local static, so the values outlive any one instance of the window.
    static State variables;
    return variables;
}

frmmenu::frmmenu()
    : ui(std::make_unique<Ui::frmmenu>())
{
    ui->setupUi(this);
    // The layout's SetFixedSize constraint then sizes the window around this fixed client area
    // plus the menu bar.
    ui->client->setFixedSize(ui->client->size());
    // The filter paints the client area's colour and picture.
    ui->client->installEventFilter(this);
    buildFileMenu();
    buildToolbar();

    ui->Picture1->setPixmap(legacy::pictures::shield(64));
    ui->Image1->setPixmap(legacy::pictures::wordmark(ui->Image1->width(), ui->Image1->height()));
    ui->Image3->setPixmap(legacy::pictures::person(ui->Image3->width()));
    ui->Image8->setPixmap(legacy::pictures::clock(ui->Image8->width()));
    // The session's user name, password and row id are kept, not shown.
    for (QLabel *kept : {ui->uname, ui->pword, ui->Label8})
        kept->setStyleSheet(QStringLiteral("color: transparent;"));

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // At 100 ms a tick the seconds shown change promptly.
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &frmmenu::Timer1_Timer);
    // Label5 stays empty until the first tick, 100 ms after construction.
    Form_Load();
    m_timer1->start();
}

frmmenu::~frmmenu() = default;

void frmmenu::buildFileMenu()
{
    // The File menu stands as designed; none of its entries does anything.
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fl"));
    file->addAction(QStringLiteral("Exit"));
    file->addSeparator();
    file->addAction(QStringLiteral("Log Out"));
    file->addAction(QStringLiteral("Shutdown Application"));
    file->addSeparator();
    file->addAction(QStringLiteral("Lock System"));

    // The layout puts the menu bar above the client area with no margins.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(bar);
    layout->addWidget(ui->client);
}

void frmmenu::buildToolbar()
{
    // The toolbar is a child of the client area, so it overlays the client's top 48 pixels.
    m_mnu = new QToolBar(ui->client);
    m_mnu->setObjectName(QStringLiteral("mnu"));
    m_mnu->setGeometry(0, 0, ui->client->width(), 48);
    m_mnu->setMovable(false);
    m_mnu->setIconSize(QSize(22, 22));
    m_mnu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mnu->setAutoFillBackground(true);

    const auto &design = toolbarDesign();
    for (std::size_t i = 0; i < design.size(); ++i) {
        // A separator goes before every button but the first, and it takes a position in m_buttons
        // too.
        if (i > 0)
            m_buttons << m_mnu->addSeparator();
        const ButtonDesign &b = design[i];
        QAction *button = m_mnu->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        // Computed after the separator is appended: for the second button m_buttons already holds
        // button 1 and a separator, so its index is 3.
        const int index = int(m_buttons.size()) + 1;
        button->setObjectName(QStringLiteral("mnu_%1").arg(index));
        button->setToolTip(QString::fromLatin1(b.tooltip));
        button->setEnabled(b.enabled);
        // The index is captured by value, so each button reports its own position.
        connect(button, &QAction::triggered, this, [this, index] { mnu_ButtonClick(index); });
        if (!b.items.empty()) {
            auto *menu = new QMenu(this);
            for (const auto &[text, tag] : b.items) {
                QAction *item = QString::fromLatin1(text) == QLatin1String("-")
                                    ? menu->addSeparator()
                                    : menu->addAction(QString::fromLatin1(text));
                // Separators carry their tag as well.
                item->setData(QString::fromLatin1(tag));
            }
            connect(menu, &QMenu::triggered, this,
                    [this](QAction *item) { mnu_ButtonMenuClick(item->data().toString()); });
            button->setMenu(menu);
        }
        m_buttons << button;
    }
}

int frmmenu::ScaleWidth() const
{
    return ui->client->width() * kTwipsPerPixel;
}

int frmmenu::ScaleHeight() const
{
    return ui->client->height() * kTwipsPerPixel;
}

QPoint frmmenu::centredPosition(const QSize &outer) const
{
    QPoint origin;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        origin = screen->geometry().topLeft();
    // Example: a 600×400 client area, a 300×200 window and a screen at (0,0) give (150,100). A
    // larger window gives negative offsets. With no primary screen the origin is (0,0).
    return {origin.x() + (ScaleWidth() / kTwipsPerPixel - outer.width()) / 2,
            origin.y() + (ScaleHeight() / kTwipsPerPixel - outer.height()) / 2};
}

void frmmenu::signIn(const SignIn &session)
{
    ui->Label3->setText(session.name);
    ui->Label4->setText(session.designation);
    ui->uname->setText(session.username);
    ui->pword->setText(session.password);
    // A track id of 0 or less leaves Label8 empty.
    ui->Label8->setText(session.trackId > 0 ? QString::number(session.trackId) : QString());
    setButtonEnabled(3, true);
    setButtonEnabled(5, true);
    // signedIn reads the uname just written, so the lock is offered only when the session has a
    // user name.
    setButtonEnabled(9, signedIn());
}

bool frmmenu::signedIn() const
{
    return !uname().isEmpty();
}

QString frmmenu::uname() const
{
    return ui->uname->text();
}

QString frmmenu::pword() const
{
    return ui->pword->text();
}

void frmmenu::setPword(const QString &password)
{
    ui->pword->setText(password);
}

QString frmmenu::designation() const
{
    return ui->Label4->text();
}

qint64 frmmenu::trackId() const
{
    // Parses the hidden Label8 text, so it reflects whatever signIn last wrote there.
    return admin::rowIdFromText(ui->Label8->text());
}

QAction *frmmenu::button(int index) const
{
    // Index 0 or one past the end gives null, which setButtonEnabled silently ignores.
    return index >= 1 && index <= m_buttons.size() ? m_buttons.at(index - 1) : nullptr;
}

void frmmenu::setButtonEnabled(int index, bool enabled)
{
    if (QAction *b = button(index))
        b->setEnabled(enabled);
}

void frmmenu::Form_Load()
{
    // Each construction starts the session as not logged out.
    state().LoggedOut = false;
    // The date is written once here; the timer refreshes only the time.
    ui->Label7->setText(legacy::longDateText(svc::clock().now().date()));
}

void frmmenu::Timer1_Timer()
{
    ui->Label5->setText(legacy::timeText(svc::clock().now().time()));
}

bool frmmenu::eventFilter(QObject *watched, QEvent *event)
{
    // The client area: its colour and, from its top left corner, its picture.
    if (watched == ui->client && event->type() == QEvent::Paint) {
        QPainter painter(ui->client);
        painter.fillRect(ui->client->rect(), m_backColour);
        if (!m_picture.isNull())
            painter.drawPixmap(0, 0, m_picture);
    }
    // The paint event is not consumed, so the client's own painting still follows.
    return QWidget::eventFilter(watched, event);
}

void frmmenu::mnu_ButtonClick(int index)
{
    switch (index) {
    // The positions match toolbarDesign's order.
    case 9: LockSystem(); break;
    case 11:
        svc::MsgBox(QStringLiteral("No Notifications available."), svc::Icon::Information, svc::Buttons::Ok,
                    QStringLiteral("Pelno Software"));
        break;
    case 13:
        // The about-box link may be unset, in which case the click does nothing.
        if (legacy::otherWindows().showAboutBox)
            legacy::otherWindows().showAboutBox(this);
        break;
    default: break;
    }
}

void frmmenu::mnu_ButtonMenuClick(const QString &tag)
{
    const auto &links = legacy::otherWindows();
    if (tag == QLatin1String("jlev")) {
        if (links.showCompanySettings)
            links.showCompanySettings(this);
    } else if (tag == QLatin1String("slev")) {
        if (links.showLoadingWindow)
            links.showLoadingWindow(this);
    } else if (tag == QLatin1String("lout")) {
        // The Users "Log out" keeps the Administrator and Settings buttons enabled; the
        // Administrator "Log Out" passes true and disables them.
        LogOut(false);
    } else if (tag == QLatin1String("cpw")) {
        ChangePassword();
    } else if (tag == QLatin1String("alout")) {
        LogOut(true);
    }
    // Every other tag (registration, print, search, separators) does nothing.
}

void frmmenu::LogOut(bool lockAdministration)
{
    // Answering No leaves the session untouched.
    if (svc::MsgBox(QStringLiteral("Are you sure you want to Log out of the Application?"), svc::Icon::Question,
                    svc::Buttons::YesNo)
        != svc::Answer::Yes)
        return;
    ui->Label3->clear();
    ui->Label4->clear();
    ui->uname->clear();
    // Label8 is not cleared, so trackId() below still finds this sign-in's usertrack row.
    ui->pword->clear();
    if (lockAdministration) {
        setButtonEnabled(3, false);
        setButtonEnabled(5, false);
    }
    setButtonEnabled(9, false);
    // closeEvent reads this to treat a later exit as a normal shut-down.
    state().LoggedOut = true;
    // A failed write does not keep the administrator signed in.
    try {
        admin::logSignOut(legacy::openedConnection(), trackId(), admin::kLoggedOut, svc::clock().now());
    } catch (const db::DbError &) {
    }
    hide();
}

void frmmenu::ChangePassword()
{
    frmAdmin &window = frmAdmin::instance();
    // The mode is set before the window runs, so it opens on the current-password step.
    window.setPasswordChangeMode();
    win::runModal(&window, this);
}

void frmmenu::LockSystem()
{
    // Nobody signed in: no password would unlock the screen.
    if (!signedIn())
        return;
    // The black colour and lock picture are painted by eventFilter once update() is called.
    m_backColour = Qt::black;
    m_picture = QPixmap(app::appPath(QStringLiteral("tools/verusk-lckbg.jpg")));
    ui->client->update();
    ui->Line1->hide();
    // The menu's controls are hidden while the lock screen runs modally over it.
    legacy::SetControlsVisible(this, false);
    win::runModal(&frmlock::instance(), this);
}

void frmmenu::closeEvent(QCloseEvent *event)
{
    if (svc::MsgBox(QStringLiteral("Are you sure you want to exit the system?"), svc::Icon::Question,
                    svc::Buttons::YesNo, QStringLiteral("Exit"))
        != svc::Answer::Yes) {
        // Declining the exit keeps the window and writes nothing.
        event->ignore();
        return;
    }
    const QDateTime now = svc::clock().now();
    // After a log-out Label3 is empty, so the banner reads "B Y" followed directly by "at" and the
    // time.
    const QString closing = QStringLiteral("    B Y    ") + ui->Label3->text() + QStringLiteral("   at   ")
                            + legacy::generalDateText(now);
    QString mode;
    // A prior log-out is recorded as a cold shut-down. Otherwise the user is offered the chance to
    // log out first: Yes cancels the exit, and No records an abortive shut-down.
    if (state().LoggedOut) {
        mode = admin::kColdShutdown;
        svc::MsgBox(kNormalShutdown + closing, svc::Icon::Information);
    } else {
        if (svc::MsgBox(QStringLiteral("You are not logged out! Please Logout first before you exit the "
                                       "Application.\r\nDo you want to Logout before Shutdown?"),
                        svc::Icon::Question, svc::Buttons::YesNo, QStringLiteral("Shutdown"))
            == svc::Answer::Yes) {
            event->ignore();
            return;
        }
        mode = admin::kAbortiveShutdown;
        svc::MsgBox(kAbortedShutdown + closing, svc::Icon::Critical);
    }
    // A failed write is reported, but the shut-down still goes ahead.
    try {
        admin::logSignOut(legacy::openedConnection(), trackId(), mode, now);
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical);
    }
    event->accept();
    // Ends the process with exit code 0 right after the close is accepted.
    svc::process().endNow(0);
}
