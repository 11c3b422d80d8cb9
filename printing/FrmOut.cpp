#include "FrmOut.h"
#include "ui_FrmOut.h"

#include "AppDb.h"
#include "PreparedReport.h"
#include "PrintMarks.h"
#include "Services.h"
#include "Session.h"

#include <QTimer>

namespace printing {

namespace {
const QString kReprint = QStringLiteral("reprint");
}

FrmOut::FrmOut(std::unique_ptr<PreparedReport> report, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmOut>()), m_report(std::move(report))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Stays disabled: the dialog never unloads the designs by timer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    if (m_report && m_report->job.reprint)
        ui->Label1->setText(kReprint);
    connect(ui->gxbutton1, &gxbutton::Click, this, &FrmOut::ProceedOutput);
    connect(ui->gxbutton2, &gxbutton::Click, this, &QDialog::reject);
}

FrmOut::~FrmOut() = default;

void FrmOut::ProceedOutput()
{
    if (m_report && m_report->design) {
        const QString mode = m_report->job.printMode;
        const report::Design &design = *m_report->design;
        const report::DataSource &rows = m_report->job.rows;
        const bool all = mode == QLatin1String("Print");
        const bool range = mode == QLatin1String("RPrint");
        if ((all || range) && (ui->Option1->isChecked() || ui->Option2->isChecked() || ui->Option4->isChecked())) {
            if (all && ui->Option2->isChecked()) {
                report::PreviewDialog sheets(design, rows, this);
                sheets.printSheets();
                m_lastOutput = sheets.outcome();
            } else if (all && ui->Option4->isChecked()) {
                report::PreviewDialog sheets(design, rows, this);
                sheets.exportSheets();
                m_lastOutput = sheets.outcome();
            } else {
                m_lastOutput = report::showPreview(design, rows, this);
            }
            // A PIN shown on screen counts as spent: the marks are written
            // whatever the operator did in the preview.
            writeMarks();
        }
    }
    accept();
}

void FrmOut::writeMarks()
{
    PreparedReport &report = *m_report;
    report.job.reprint = ui->Label1->text() == kReprint;
    try {
        WritePrintedMarks(*app::AppConnection(), report.job, app::CurrentUserName());
        m_marked = true;
    } catch (const db::DbError &e) {
        const QString title = report.job.messageTitle.isEmpty() ? windowTitle() : report.job.messageTitle;
        svc::MsgBox(QStringLiteral("The vouchers could not be marked as printed; nothing was marked.")
                        + QStringLiteral("\r\n") + e.description(),
                    svc::Icon::Critical, svc::Buttons::Ok, title);
    }
}

} // namespace printing
