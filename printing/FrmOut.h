// The output dialog: the operator picks the output for a prepared job's
// sheets; after the preview has closed, the vouchers shown are marked.
#pragma once

#include "ReportPreview.h"
#include "VoucherJob.h"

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

    // "&Proceed": sends the sheets to the chosen output, then writes the
    // marks and closes. With nothing chosen it only closes.
    void ProceedOutput();

    // What the output call did (Closed when none ran).
    report::OutputResult lastOutput() const { return m_lastOutput; }
    // Whether the marks were written by this dialog.
    bool marked() const { return m_marked; }

private:
    void writeMarks();

    std::unique_ptr<Ui::FrmOut> ui;
    std::unique_ptr<PreparedReport> m_report;
    QTimer *Timer1 = nullptr;
    report::OutputResult m_lastOutput = report::OutputResult::Closed;
    bool m_marked = false;
};

} // namespace printing
