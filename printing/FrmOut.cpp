/*
 * Asks whether to show, print or export a prepared report of vouchers, owning the report for its
 * lifetime. Before any output it marks the job's vouchers as printed; after the output, if nothing
 * may have left the program, it takes those marks back. Every path ends by accepting the dialog,
 * whether or not anything was output.
 */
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
    // The label's text carries the reprint flag; writeMarks reads it back into the job.
    if (m_report && m_report->job.reprint)
        ui->Label1->setText(kReprint);
    connect(ui->gxbutton1, &gxbutton::Click, this, &FrmOut::ProceedOutput);
    connect(ui->gxbutton2, &gxbutton::Click, this, &QDialog::reject);
}

FrmOut::~FrmOut() = default;

void FrmOut::ProceedOutput()
{
    const bool chosen = ui->Option1->isChecked() || ui->Option2->isChecked() || ui->Option4->isChecked();
    if (m_report && m_report->design && chosen) {
        const QString mode = m_report->job.printMode;
        // Only the modes "Print" and "RPrint" produce output; with any other mode the dialog just
        // closes.
        const bool all = mode == QLatin1String("Print");
        const bool range = mode == QLatin1String("RPrint");
        // Marks are written before any output, so a failed write means nothing is shown, printed
        // or exported.
        if ((all || range) && writeMarks()) {
            const report::Design &design = *m_report->design;
            const report::RowSource &rows = *m_report->rows;
            // Whether anything may have left the program: a sheet shown on
            // screen, a print job begun, a PDF written. A PIN that may have
            // left counts as spent: its marks stay.
            bool left = false;
            if (all && ui->Option2->isChecked()) {
                report::PreviewDialog sheets(design, rows, this);
                sheets.printSheets();
                m_lastOutput = sheets.outcome();
                left = sheets.anythingLeft();
            } else if (all && ui->Option4->isChecked()) {
                report::PreviewDialog sheets(design, rows, this);
                sheets.exportSheets();
                m_lastOutput = sheets.outcome();
                left = sheets.anythingLeft();
            } else {
                // Every other case, including a range job with Option2 or Option4 chosen, goes to
                // the preview, which reports through left whether anything left.
                m_lastOutput = report::showPreview(design, rows, this, &left);
            }
            if (!left)
                takeMarksBack();
            // The marks' commit left its pages in the log; with the output
            // done they are copied into the database file.
            try {
                // A failed checkpoint is ignored; the marks are already committed.
                m_connection->checkpoint();
            } catch (const db::DbError &) {
            }
        }
    }
    accept();
}

QString FrmOut::messageTitle() const
{
    return m_report && !m_report->job.messageTitle.isEmpty() ? m_report->job.messageTitle : windowTitle();
}

bool FrmOut::writeMarks()
{
    m_report->job.reprint = ui->Label1->text() == kReprint;
    // The connection is kept for takeMarksBack and the checkpoint that follow.
    m_connection = app::AppConnection();
    try {
        m_receipt = WriteJobMarks(*m_connection, m_report->job, app::CurrentUserName());
        m_marked = true;
        return true;
    } catch (const db::DbError &e) {
        svc::MsgBox(QStringLiteral("The vouchers could not be marked as printed, so nothing was shown, printed or "
                                   "exported.\r\n")
                        + e.description(),
                    svc::Icon::Critical, svc::Buttons::Ok, messageTitle());
        return false;
    }
}

void FrmOut::takeMarksBack()
{
    try {
        // The receipt from WriteJobMarks names the marks to be taken back.
        ledger::takeBack(*m_connection, m_receipt);
        m_marked = false;
        svc::MsgBox(QStringLiteral("Nothing was shown, printed or exported; the vouchers were not marked as printed."),
                    svc::Icon::Information, svc::Buttons::Ok, messageTitle());
    } catch (const db::DbError &e) {
        svc::MsgBox(QStringLiteral("Nothing was shown, printed or exported, but the marks could not be taken back: "
                                   "the vouchers stay marked and can be re-printed.\r\n")
                        + e.description(),
                    svc::Icon::Critical, svc::Buttons::Ok, messageTitle());
    }
}

} // namespace printing
