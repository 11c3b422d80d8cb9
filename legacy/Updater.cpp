/*
 * Runs the update from a dialog. The button starts a 100 ms timer, and each tick moves the bar one
 * step. At 100, about ten seconds later, the timer stops, installUpdate runs once and its result
 * is shown.
 */
#include "Updater.h"
#include "ui_Updater.h"

#include "Services.h"
#include "UpdateInstall.h"

#include <QTimer>

Updater::Updater()
    : ui(std::make_unique<Ui::Updater>())
{
    ui->setupUi(this);
    setFixedSize(size());
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &Updater::Timer1_Timer);
    connect(ui->gxbutton4, &gxbutton::Click, this, &Updater::Process);
}

Updater::~Updater() = default;

void Updater::Process()
{
    m_timer1->start();
    // The button stays disabled until the tick at 100 enables it again, so a run cannot be started
    // twice.
    ui->gxbutton4->setButtonEnabled(false);
}

void Updater::Timer1_Timer()
{
    m_progress += 1.0f;
    ui->P->setValue(int(m_progress));
    if (m_progress < 100.0f)
        return;
    // Success or failure, the run ends here and is reported once.
    m_timer1->stop();
    const fsops::Result result = updater::installUpdate(updater::sourcePath(), updater::targetPath());
    if (result)
        svc::MsgBox(QStringLiteral("Update Successful"), svc::Icon::Information, svc::Buttons::Ok,
                    QStringLiteral("Pelno"));
    else
        svc::MsgBox(result.error, svc::Icon::Critical, svc::Buttons::Ok, QStringLiteral("System Error"));
    ui->gxbutton4->setButtonEnabled(true);
    m_progress = 0.0f;
    ui->P->setValue(0);
}
