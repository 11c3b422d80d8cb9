// The report preview: the sheets of a report on screen, paging and zoom,
// printing through the system's print dialog and export to PDF. Only the
// sheets in view are painted, so a job of any size opens at once.
#pragma once

#include "ReportRenderer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QSpinBox;
class QToolButton;

namespace report {

class SheetView;

// What happened while the preview was open: the last output the operator
// asked for, or Closed when none. A print or export cancelled in its
// dialog or while it ran leaves it as it was.
enum class OutputResult { Closed, Printed, Exported, Failed };

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // The design and rows must outlive the dialog. Rows that cannot be
    // bound leave the dialog without sheets, saying why.
    PreviewDialog(const Design &design, const RowSource &rows, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    OutputResult outcome() const { return m_outcome; }
    // Whether a sheet was painted on screen (in the visible view) at least
    // once.
    bool sheetShown() const;
    // Whether anything may have left the program: a sheet was shown, a
    // print job was begun, or a PDF file was written.
    bool anythingLeft() const { return sheetShown() || m_outputLeft; }

    // The sheets of the job (0 when the rows cannot be bound).
    int pageCount() const;
    // The sheet at the top of the view (1-based).
    int currentPage() const;
    // Shows sheet page (1-based, clamped) from its top.
    void showPage(int page);

    // Asks for a printer (the system's print dialog) and prints the sheets
    // it asks for. A cancelled dialog changes nothing.
    void printSheets();
    // Asks for a file name and exports the sheets to PDF. A cancelled
    // question changes nothing.
    void exportSheets();
    // Prints onto a printer already set up (its page range, when it has
    // one, limits the sheets).
    OutputStatus printTo(QPrinter &printer, const Progress &progress = {});
    // Exports every sheet to fileName.
    OutputStatus exportTo(const QString &fileName, const Progress &progress = {});

    SheetView *sheetView() const { return m_view; }
    // Why the rows could not be bound; empty when they were.
    const QString &bindError() const { return m_bindError; }

signals:
    // The first sheet reached the screen.
    void firstSheetShown();

private:
    void fail(const QString &description);
    // Runs an output on the bound renderer and notes whether anything left.
    OutputStatus output(const std::function<OutputStatus(const Renderer &)> &run);
    // Runs an output with a progress box over the preview, closed again
    // when it returns.
    OutputStatus runWithProgress(const QString &label, const std::function<OutputStatus(const Progress &)> &run);
    void updatePageControls();
    void sheetFailed(const QString &description);

    const Design &m_design;
    const RowSource &m_rows;
    std::unique_ptr<Renderer> m_renderer;
    QString m_bindError;
    SheetView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    OutputResult m_outcome = OutputResult::Closed;
    bool m_outputLeft = false;
    bool m_failureShown = false;
};

// Shows the preview of a report modally over parent and returns what the
// operator did; *anythingLeft tells whether anything may have left the
// program (a sheet shown, a job printed, a file written). A report that
// cannot be bound shows nothing and returns Failed.
OutputResult showPreview(const Design &design, const RowSource &rows, QWidget *parent,
                         bool *anythingLeft = nullptr);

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
