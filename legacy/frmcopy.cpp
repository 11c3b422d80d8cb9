/*
 * Plays an animation file from the application folder for five seconds in a fixed-size dialog that
 * has no close button, placed where the menu window's centredPosition puts it. load() runs
 * Form_Load and either shows the window or unloads it at once. Every way out, whether the timer, a
 * failed open or a close, ends in Unloading, which shows the menu window and unloads this one.
 */
#include "frmcopy.h"
#include "ui_frmcopy.h"

#include "AppDb.h"
#include "LegacyPictures.h"
#include "Services.h"
#include "frmmenu.h"

#include <QCloseEvent>
#include <QTimer>

frmcopy::frmcopy()
    : ui(std::make_unique<Ui::frmcopy>())
{
    ui->setupUi(this);
    // A title bar with no close, minimise or maximise buttons, so only the timer closes the
    // window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->Image1->setPixmap(legacy::pictures::shield(ui->Image1->width()));
    ui->Image4->setPixmap(legacy::pictures::clock(ui->Image4->width()));
    ui->Image7->setPixmap(legacy::pictures::person(ui->Image7->width()));
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(5000);
    connect(m_timer1, &QTimer::timeout, this, &frmcopy::Timer1_Timer);
}

frmcopy::~frmcopy() = default;

void frmcopy::load()
{
    frmcopy &window = instance();
    if (!window.Form_Load()) {
        window.Unloading();
        return;
    }
    window.show();
}

bool frmcopy::Form_Load()
{
    // The timer starts before the file is opened, so a failed open must stop it again.
    m_timer1->start();
    move(frmmenu::instance().centredPosition(frameGeometry().size()));
    if (!ui->fl->open(app::appPath(QStringLiteral("fc.avi")))) {
        m_timer1->stop();
        svc::MsgBox(ui->fl->errorString(), svc::Icon::Critical);
        return false;
    }
    ui->fl->play();
    return true;
}

void frmcopy::Timer1_Timer()
{
    m_timer1->stop();
    ui->fl->stop();
    // close() goes through closeEvent, which shows the menu window.
    close();
}

void frmcopy::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unloading();
}

void frmcopy::Unloading()
{
    frmmenu::instance().show();
    unload();
}
