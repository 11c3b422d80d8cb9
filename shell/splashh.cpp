/*
 * Drives start-up from a counter on the progress bar, which Timer4 raises by one every 100 ms.
 * Certain counts bring status text, 65 checks the vital files and 100 hands over to the main
 * window and the sign-in. When "fc.avi" or "tools" is missing, the count stops at 65 while the
 * first-time set-up runs, and that set-up restarts it through resumeCount. Timer1 keeps the screen
 * on top and Timer2 fades it out and ends the process; both are created stopped.
 */
#include "splashh.h"
#include "ui_splashh.h"

#include "AppDb.h"
#include "FileOps.h"
#include "Form1.h"
#include "Form2.h"
#include "Pictures.h"
#include "Services.h"
#include "WindowHelpers.h"
#include "frminit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace startup {

QString statusTextFor(int count)
{
    // Counts 65 and 100 are left to the default case on purpose: the null text they return is what
    // lets Timer4_Timer reach its own branches for them.
    switch (count) {
    case 30: return QStringLiteral("Preparing your system for startup use, verifying components...");
    case 45: return QStringLiteral("Checking for vital files and folders...");
    case 85: return QStringLiteral("Performing final verifications on Application Initialization...");
    case 95: return QStringLiteral("Ready...");
    default: return {};
    }
}

VitalCheck checkVitalFiles(bool database, bool animation, bool tools)
{
    // A missing animation or tools folder wins over everything else. For example, (database true,
    // animation false, tools true) gives Setup.
    if (!animation || !tools)
        return VitalCheck::Setup;
    return database ? VitalCheck::Authenticate : VitalCheck::Nothing;
}

} // namespace startup

splashh::splashh()
    : ui(std::make_unique<Ui::splashh>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(size());
    // A plain QWidget paints a style-sheet background only with this attribute, and the "#splashh"
    // selector matches only because of the object name set next.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("splashh"));
    setStyleSheet(QStringLiteral("#splashh { background-color: #FFFFFF; border: 1px solid #404040; }"));
    ui->Image1->setPixmap(shell::pictures::splashBackground());

    auto makeTimer = [this](const char *name, int interval, bool enabled) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        if (enabled)
            timer->start();
        return timer;
    };
    Timer4 = makeTimer("Timer4", 100, true);
    Timer3 = makeTimer("Timer3", 10000, true); // its tick does nothing
    Timer1 = makeTimer("Timer1", 150, false);
    Timer2 = makeTimer("Timer2", 150, false);
    connect(Timer4, &QTimer::timeout, this, &splashh::Timer4_Timer);
    connect(Timer1, &QTimer::timeout, this, [this] { svc::StayOnTop(this, true); });
    connect(Timer2, &QTimer::timeout, this, [this] {
        // Fades the screen out and ends the program when it is gone.
        setWindowOpacity(m_fade / 255.0);
        m_fade -= 5;
        ui->Label3->setText(QString::number(m_fade));
        if (m_fade <= 0)
            svc::process().endNow(0);
    });

    // Centres on the primary screen's usable area, leaving out task bars. Without a primary screen
    // the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

splashh::~splashh() = default;

void splashh::load()
{
    svc::StayOnTop(&instance(), true);
}

void splashh::resumeCount()
{
    instance().Timer4->start();
}

int splashh::count() const
{
    return ui->P->value();
}

void splashh::closeEvent(QCloseEvent *event)
{
    // The screen closes only at the hand-over.
    event->ignore();
}

void splashh::Timer4_Timer()
{
    const int value = ui->P->value() + 1;
    ui->P->setValue(value);
    ui->Label3->setText(QString::number(value));
    // A null text means this count brings no status line, so only then are the 65 and 100 actions
    // tried.
    const QString text = startup::statusTextFor(value);
    if (!text.isNull())
        ui->Label1->setText(text);
    else if (value == 65)
        CheckVitalFiles();
    else if (value == 100)
        handOver();
}

void splashh::CheckVitalFiles()
{
    const bool database = fsops::fileExists(app::appPath(app::kDatabaseFile));
    const bool animation = fsops::fileExists(app::appPath(QStringLiteral("fc.avi")));
    const bool tools = fsops::folderExists(app::appPath(QStringLiteral("tools")));
    switch (startup::checkVitalFiles(database, animation, tools)) {
    case startup::VitalCheck::Authenticate:
        ui->Label1->setText(QStringLiteral("Authenticating System Objects for safe running of Application..."));
        break;
    case startup::VitalCheck::Setup:
        ui->Label1->setText(QStringLiteral("Creating vital System Objects for first time use..."));
        // The count must stop before the set-up opens, or it would run on to the hand-over
        // underneath it.
        Timer4->stop();
        frminit::load();
        break;
    case startup::VitalCheck::Nothing: break;
    }
}

void splashh::handOver()
{
    Timer4->stop();
    // Unloaded: gone from view and forgotten; the object itself goes once
    // this tick, which runs the modal sign-in, has returned.
    unload();
    // Each step runs even when the one before it failed.
    Form2 *main = nullptr;
    // main stays null when the main window cannot be made, and showOver then receives null.
    try {
        main = &Form2::instance();
        main->showMaximized();
    } catch (...) {
    }
    try {
        Form1::showOver(main);
    } catch (...) {
    }
}
