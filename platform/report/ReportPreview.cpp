/*
 * Shows a design's sheets in a preview dialog with a tool bar for printing, PDF export, paging and
 * zoom, and records what the user finally did with the report. The dialog builds a Renderer from
 * the design and the rows; when that throws, the error is kept, print and export stay disabled,
 * and showPreview reports the failure without opening the window. The SheetView paints and holds
 * the 0-based current page, while the dialog counts from 1 and its controls follow the view's
 * signals. Printing and export run through output() inside a progress window the user can cancel.
 * Two hooks can replace the file and printer dialogs.
 */
#include "ReportPreview.h"

#include "FileDialogs.h"
#include "Services.h"
#include "SheetView.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// When set, these replace the save-file and print dialogs, so output can run without anyone
// answering them.
SaveFileNameHook g_saveFileName;
PrintDialogHook g_printDialog;

QString askSaveFileName(QWidget *parent, const QString &suggested)
{
    if (g_saveFileName)
        return g_saveFileName(parent, suggested);
    return app::saveFileName(parent, QStringLiteral("Export"), suggested, QStringLiteral("PDF document (*.pdf)"));
}

bool askPrinter(QPrinter &printer, QWidget *parent, int pageCount)
{
    if (g_printDialog)
        return g_printDialog(printer, parent);
    QPrintDialog dialog(&printer, parent);
    app::listFilesByName(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The range is kept at 1 to 1 when the report has no pages, so it never ends below its start.
    dialog.setMinMax(1, std::max(1, pageCount));
    return dialog.exec() == QDialog::Accepted;
}

// Sheets are A4 and painted from the sheet's corner.
void setUpPrinter(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Full-page mode puts the painter's origin at the paper's corner instead of the printable
    // area's, matching positions measured from the sheet's edge.
    printer.setFullPage(true);
}

// A progress window with a Cancel button while a long output runs; it
// shows only when the output takes a while.
class OutputProgress {
public:
    OutputProgress(QWidget *parent, const QString &label)
        : m_dialog(label, QStringLiteral("Cancel"), 0, 1, parent)
    {
        m_dialog.setWindowTitle(parent->windowTitle());
        m_dialog.setWindowModality(Qt::WindowModal);
        // The window appears only when the output looks to take longer than half a second.
        m_dialog.setMinimumDuration(500);
        // The window is neither hidden nor reset when the last sheet is reached; it goes when this
        // object is destroyed.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
        m_clock.start();
    }

    Progress callback()
    {
        // The callback keeps a pointer to this object, so it may only be called while the
        // OutputProgress lives, as in runWithProgress.
        return [this](int done, int total) {
            // Events are let through a few times a second, not per sheet.
            if (m_clock.elapsed() >= 100 || done == total) {
                m_clock.restart();
                m_dialog.setMaximum(total);
                // For a window-modal dialog setValue also lets pending events through, which is
                // how a click on Cancel is seen while painting runs.
                m_dialog.setValue(done);
            }
            // false asks the output to stop.
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
};

QToolButton *addButton(QHBoxLayout *bar, const char *name, const QString &text, const QKeySequence &key = {})
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The shortcut belongs to the button: a button taken away takes its
    // key with it.
    if (!key.isEmpty()) {
        button->setShortcut(key);
        // The '&' marking the mnemonic is dropped for the tip: "&Print..." with Ctrl+P becomes,
        // for example, "Print... (Ctrl+P)".
        button->setToolTip(QStringLiteral("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')),
                                                          key.toString(QKeySequence::NativeText)));
    }
    // The layout's widget becomes the button's parent and owns it from then on.
    bar->addWidget(button);
    return button;
}

void addSeparator(QHBoxLayout *bar)
{
    bar->addSpacing(12);
}

} // namespace

void setSaveFileNameHook(SaveFileNameHook hook)
{
    g_saveFileName = std::move(hook);
}

void setPrintDialogHook(PrintDialogHook hook)
{
    g_printDialog = std::move(hook);
}

PreviewDialog::PreviewDialog(const Design &design, const RowSource &rows, QWidget *parent)
    : QDialog(parent), m_design(design), m_rows(rows)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(design.caption.isEmpty() ? design.name : design.caption);
    if (design.windowIcon && parent)
        setWindowIcon(parent->window()->windowIcon());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // A Renderer that cannot bind the design to the rows throws; the dialog is still built around
    // a null renderer, so showPreview can read bindError().
    try {
        m_renderer = std::make_unique<Renderer>(design, rows);
    } catch (const ReportError &e) {
        m_bindError = e.description();
    }

    m_view = new SheetView(m_renderer.get(), a4Twips(), this);
    // Without a renderer the view shows the bind error in place of a sheet.
    if (!m_renderer)
        m_view->setMessage(QStringLiteral("The report cannot be shown.") + QLatin1Char('\n') + m_bindError);

    auto *barWidget = new QWidget(this);
    barWidget->setObjectName(QStringLiteral("PreviewBar"));
    auto *bar = new QHBoxLayout(barWidget);
    bar->setContentsMargins(6, 3, 6, 3);
    bar->setSpacing(2);
    QToolButton *print = addButton(bar, "PrintButton", QStringLiteral("&Print..."), QKeySequence::Print);
    QToolButton *exportButton =
        addButton(bar, "ExportButton", QStringLiteral("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    // Without a renderer there is nothing to print or export.
    print->setEnabled(m_renderer != nullptr);
    exportButton->setEnabled(m_renderer != nullptr);
    connect(print, &QToolButton::clicked, this, [this] { printSheets(); });
    connect(exportButton, &QToolButton::clicked, this, [this] { exportSheets(); });
    addSeparator(bar);

    m_first = addButton(bar, "FirstButton", QStringLiteral("First"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_previous = addButton(bar, "PreviousButton", QStringLiteral("Previous"), QKeySequence(Qt::Key_PageUp));
    m_pageBox = new QSpinBox(barWidget);
    m_pageBox->setObjectName(QStringLiteral("PageBox"));
    // The box needs a range of at least 1 to 1, even for a report without pages.
    m_pageBox->setRange(1, std::max(1, pageCount()));
    // With keyboard tracking off, a typed number is taken only on Enter or when focus leaves, so
    // typing 12 does not first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageBox->setMinimumWidth(m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 24);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" of %1 ").arg(pageCount()), barWidget);
    m_pageCount->setObjectName(QStringLiteral("PageCountLabel"));
    bar->addWidget(m_pageCount);
    m_next = addButton(bar, "NextButton", QStringLiteral("Next"), QKeySequence(Qt::Key_PageDown));
    m_last = addButton(bar, "LastButton", QStringLiteral("Last"), QKeySequence(Qt::CTRL | Qt::Key_End));
    m_previous->setAutoRepeat(true);
    m_next->setAutoRepeat(true);
    connect(m_first, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
    connect(m_pageBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int page) {
        // Skips the showPage call when the view already shows that page.
        if (page != currentPage())
            showPage(page);
    });
    addSeparator(bar);

    QToolButton *zoomOut = addButton(bar, "ZoomOutButton", QStringLiteral("Zoom Out"), QKeySequence::ZoomOut);
    QToolButton *zoomIn = addButton(bar, "ZoomInButton", QStringLiteral("Zoom In"), QKeySequence::ZoomIn);
    QToolButton *fitWidth = addButton(bar, "FitWidthButton", QStringLiteral("Fit Width"));
    QToolButton *fitPage = addButton(bar, "FitPageButton", QStringLiteral("Whole Page"));
    m_zoomLabel = new QLabel(barWidget);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 0000% ")));
    bar->addWidget(m_zoomLabel);
    connect(zoomOut, &QToolButton::clicked, m_view, &SheetView::zoomOut);
    connect(zoomIn, &QToolButton::clicked, m_view, &SheetView::zoomIn);
    connect(fitWidth, &QToolButton::clicked, this, [this] { m_view->setZoomMode(SheetView::ZoomMode::FitWidth); });
    connect(fitPage, &QToolButton::clicked, this, [this] { m_view->setZoomMode(SheetView::ZoomMode::FitPage); });
    bar->addStretch(1);
    QToolButton *close = addButton(bar, "CloseButton", QStringLiteral("&Close"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    connect(m_view, &SheetView::currentPageChanged, this, &PreviewDialog::updatePageControls);
    connect(m_view, &SheetView::zoomChanged, this, &PreviewDialog::updatePageControls);
    connect(m_view, &SheetView::firstSheetShown, this, &PreviewDialog::firstSheetShown);
    // Painting must not wait on a message box: the failure is told after.
    connect(m_view, &SheetView::sheetFailed, this, &PreviewDialog::sheetFailed, Qt::QueuedConnection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barWidget);
    layout->addWidget(m_view, 1);
    resize(900, 700);
    m_view->setFocus();
    // Sets the page box, buttons and zoom label once before any signal from the view arrives.
    updatePageControls();
}

PreviewDialog::~PreviewDialog() = default;

bool PreviewDialog::sheetShown() const
{
    return m_view->sheetShown();
}

int PreviewDialog::pageCount() const
{
    return m_view->pageCount();
}

int PreviewDialog::currentPage() const
{
    // The view counts from 0 and the dialog from 1, with 0 standing for no page at all.
    return pageCount() == 0 ? 0 : m_view->currentPage() + 1;
}

void PreviewDialog::showPage(int page)
{
    m_view->showPage(page - 1);
}

void PreviewDialog::updatePageControls()
{
    const int page = currentPage();
    {
        // Blocks valueChanged so that setting the box here does not call showPage again.
        const QSignalBlocker block(m_pageBox);
        // With no pages, page is 0, below the box's minimum, so 1 is shown instead.
        m_pageBox->setValue(std::max(1, page));
    }
    // With no pages, page and pageCount are both 0, so all four buttons are off.
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < pageCount());
    m_last->setEnabled(page < pageCount());
    // lround turns 74.6 into 75, for example.
    m_zoomLabel->setText(QStringLiteral("%1%").arg(std::lround(m_view->zoomPercent())));
}

void PreviewDialog::sheetFailed(const QString &description)
{
    // One message for a run of failing sheets; designs that keep their
    // errors to themselves show none.
    if (m_failureShown || !m_design.showErrors)
        return;
    // The flag stays set for the dialog's life, so later failing sheets show no message either.
    m_failureShown = true;
    svc::MsgBox(QStringLiteral("A sheet could not be drawn.") + QStringLiteral("\r\n") + description,
                svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
}

void PreviewDialog::fail(const QString &description)
{
    // A later output that succeeds overwrites this, so the last attempt decides what showPreview
    // returns.
    m_outcome = OutputResult::Failed;
    svc::MsgBox(description, svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
}

OutputStatus PreviewDialog::output(const std::function<OutputStatus(const Renderer &)> &run)
{
    OutputStatus status;
    if (!m_renderer) {
        status.error = m_bindError;
        return status;
    }
    status = run(*m_renderer);
    // Once any run reports something left, the flag stays on for the rest of the dialog's life.
    m_outputLeft = m_outputLeft || status.anythingLeft;
    return status;
}

OutputStatus PreviewDialog::printTo(QPrinter &printer, const Progress &progress)
{
    return output([&](const Renderer &renderer) { return printReport(renderer, printer, progress); });
}

OutputStatus PreviewDialog::exportTo(const QString &fileName, const Progress &progress)
{
    return output([&](const Renderer &renderer) { return exportPdf(renderer, fileName, progress); });
}

OutputStatus PreviewDialog::runWithProgress(const QString &label,
                                            const std::function<OutputStatus(const Progress &)> &run)
{
    // The progress box is gone before the caller says anything: a message
    // shown while it lives would sit under it once it shows itself.
    OutputProgress progress(this, label);
    // The callback is used only inside run, while the progress object still exists.
    return run(progress.callback());
}

void PreviewDialog::printSheets()
{
    // HighResolution paints at the printer's own resolution.
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    printer.setDocName(windowTitle());
    // Closing the print dialog leaves the outcome as it was.
    if (!askPrinter(printer, this, pageCount()))
        return;
    const OutputStatus status = runWithProgress(QStringLiteral("Printing the sheets..."),
                                                [&](const Progress &progress) { return printTo(printer, progress); });
    // A cancel from the progress window is not a failure: no message and no change of outcome.
    if (status.ok)
        m_outcome = OutputResult::Printed;
    else if (!status.cancelled)
        fail(QStringLiteral("The sheets could not be printed.") + QStringLiteral("\r\n") + status.error);
}

void PreviewDialog::exportSheets()
{
    QString suggested = windowTitle();
    // A '/' in the title would act as a folder separator in the suggested name.
    suggested.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Drops a trailing dot so that a title like "Totals." does not suggest "Totals..pdf".
    if (suggested.endsWith(QLatin1Char('.')))
        suggested.chop(1);
    QString fileName = askSaveFileName(this, suggested + QStringLiteral(".pdf"));
    if (fileName.isEmpty())
        return;
    // A name without a suffix gets one: "march" becomes "march.pdf", while "march.v2" is kept as
    // typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    const OutputStatus status = runWithProgress(QStringLiteral("Exporting the sheets..."),
                                                [&](const Progress &progress) { return exportTo(fileName, progress); });
    if (status.ok)
        m_outcome = OutputResult::Exported;
    else if (!status.cancelled)
        fail(QStringLiteral("The sheets could not be exported.") + QStringLiteral("\r\n") + status.error);
}

OutputResult showPreview(const Design &design, const RowSource &rows, QWidget *parent, bool *anythingLeft)
{
    // Cleared first, so callers see false also when the preview never opens.
    if (anythingLeft)
        *anythingLeft = false;
    PreviewDialog dialog(design, rows, parent);
    // A design that failed to bind never shows its window; with showErrors off it fails without
    // any message.
    if (!dialog.bindError().isEmpty()) {
        if (design.showErrors)
            svc::MsgBox(dialog.bindError(), svc::Icon::Critical, svc::Buttons::Ok, dialog.windowTitle());
        return OutputResult::Failed;
    }
    // Opens maximized; exec blocks until the window is closed.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    // Read after exec, so it covers every print and export done while the window was open.
    if (anythingLeft)
        *anythingLeft = dialog.anythingLeft();
    return dialog.outcome();
}

} // namespace report
