// The report preview: every sheet of a report on screen, zoom, printing
// through the system's print dialog and export to PDF.
#pragma once

#include "ReportRenderer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QLabel;

namespace report {

// What happened while the preview was open: the last output the operator
// asked for, or Closed when none.
enum class OutputResult { Closed, Printed, Exported, Failed };

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // The design and data must outlive the dialog.
    PreviewDialog(const Design &design, const DataSource &data, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    OutputResult outcome() const { return m_outcome; }
    int pageCount() const;

    // Asks for a printer (the system's print dialog) and prints every sheet.
    // A cancelled dialog changes nothing.
    void printSheets();
    // Asks for a file name and exports the sheets to PDF. A cancelled
    // question changes nothing.
    void exportSheets();
    // Prints onto a printer already set up; false with *error on failure.
    bool printTo(QPrinter &printer, QString *error);
    // Exports to fileName; false with *error on failure.
    bool exportTo(const QString &fileName, QString *error);

    QPrintPreviewWidget *previewWidget() const { return m_preview; }

private:
    void paintPreview(QPrinter *printer);
    void fail(const QString &description);
    void updatePageLabel();
    void showPageTop(int page);
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Design &m_design;
    const DataSource &m_data;
    std::unique_ptr<Renderer> m_renderer;
    QString m_bindError;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    OutputResult m_outcome = OutputResult::Closed;
};

// Shows the preview of a report modally over parent and returns what the
// operator did. A report that cannot be bound shows nothing and returns
// Failed.
OutputResult showPreview(const Design &design, const DataSource &data, QWidget *parent);

// Asks for a file name to export to ("" when cancelled). Tests replace it;
// nullptr restores the file dialog.
using SaveFileNameHook = std::function<QString(QWidget *parent, const QString &suggested)>;
void setSaveFileNameHook(SaveFileNameHook hook);

// Sets up a printer (the system's print dialog; false when cancelled). Tests
// replace it, for example with a PDF file as the printer; nullptr restores
// the print dialog.
using PrintDialogHook = std::function<bool(QPrinter &printer, QWidget *parent)>;
void setPrintDialogHook(PrintDialogHook hook);

} // namespace report
