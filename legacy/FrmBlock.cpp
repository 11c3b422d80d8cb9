/*
 * Runs the block window. Timer1 fills the bar and then removes the current report window's print
 * and export commands. A key press on the window or on Command1 closes this window together with
 * that report.
 */
#include "FrmBlock.h"
#include "ui_FrmBlock.h"

#include "Module4.h"

#include <QKeyEvent>
#include <QTimer>

FrmBlock::FrmBlock()
    : ui(std::make_unique<Ui::FrmBlock>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(size());
    // Key presses on the window and on Command1 both reach eventFilter.
    installEventFilter(this);
    ui->Command1->installEventFilter(this);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &FrmBlock::Timer1_Timer);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(6000);
    connect(m_timer2, &QTimer::timeout, this, &FrmBlock::CloseWithReport);
    m_timer1->start();
}

FrmBlock::~FrmBlock() = default;

void FrmBlock::load()
{
    instance().show();
}

bool FrmBlock::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == this || watched == ui->Command1) && event->type() == QEvent::KeyPress) {
        CloseWithReport();
        // The key is consumed, so Command1 never acts on it itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmBlock::Timer1_Timer()
{
    // Ticks come every 100 ms and each adds 50: the bar is at 50 after the first tick and 100
    // after the second, when the commands go and the timer stops.
    m_value += 50.0f;
    ui->Pr->setValue(int(m_value));
    if (m_value < 100.0f)
        return;
    // With no report shown there is nothing to take away.
    if (QWidget *report = legacy::CurrentReportWindow()) {
        legacy::RemovePrintButton(report);
        legacy::RemoveExportButton(report);
    }
    m_timer1->stop();
}

void FrmBlock::CloseWithReport()
{
    QWidget *report = legacy::CurrentReportWindow();
    unload();
    if (report)
        report->close();
}
