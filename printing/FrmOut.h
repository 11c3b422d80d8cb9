// The output dialog: the operator picks the output for a prepared job's
// sheets; after the preview has closed, the vouchers shown are marked.
#pragma once

#include "ReportPreview.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class FrmOut;
}

namespace printing {

class FrmOut : public QDialog {
    Q_OBJECT
public:
    explicit FrmOut(std::unique_ptr<PreparedReport> report, QWidget *parent = nullptr);
    ~FrmOut() override;

    // "&Proceed": commits the job's marks, then sends the sheets to the
    // chosen output, and closes. When the marks cannot be written nothing is
    // output; when the output fails before any sheet left the program, the
    // marks are taken back. With nothing chosen it only closes.
    void ProceedOutput();

    // What the output call did (Closed when none ran).
    report::OutputResult lastOutput() const { return m_lastOutput; }
    // Whether this dialog's marks stand.
    bool marked() const { return m_marked; }

private:
    bool writeMarks();
    void takeMarksBack();
    QString messageTitle() const;

    std::unique_ptr<Ui::FrmOut> ui;
    std::unique_ptr<PreparedReport> m_report;
    QTimer *Timer1 = nullptr;
    report::OutputResult m_lastOutput = report::OutputResult::Closed;
    bool m_marked = false;
    db::ConnectionPtr m_connection;
    ledger::MarkReceipt m_receipt;
};

} // namespace printing
