#include "ReportPreview.h"

#include "Services.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

namespace {

SaveFileNameHook g_saveFileName;
PrintDialogHook g_printDialog;

QString askSaveFileName(QWidget *parent, const QString &suggested)
{
    if (g_saveFileName)
        return g_saveFileName(parent, suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export"), suggested,
                                        QStringLiteral("PDF document (*.pdf)"));
}

bool askPrinter(QPrinter &printer, QWidget *parent)
{
    if (g_printDialog)
        return g_printDialog(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

// Sheets are A4 and painted from the sheet's corner.
void setUpPrinter(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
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

PreviewDialog::PreviewDialog(const Design &design, const DataSource &data, QWidget *parent)
    : QDialog(parent), m_design(design), m_data(data)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(design.caption.isEmpty() ? design.name : design.caption);
    if (design.windowIcon && parent)
        setWindowIcon(parent->window()->windowIcon());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    try {
        m_renderer = std::make_unique<Renderer>(design, data);
    } catch (const ReportError &e) {
        m_bindError = e.description();
    }

    m_previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setUpPrinter(*m_previewPrinter);
    m_preview = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::paintPreview);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewDialog::updatePageLabel);
    // The preview widget centres the current sheet whenever its view is laid
    // out anew; the sheet is then shown from its top, where its first
    // vouchers are.
    if (auto *view = m_preview->findChild<QGraphicsView *>())
        view->viewport()->installEventFilter(this);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { showPageTop(m_preview->currentPage()); }); });

    auto *bar = new QToolBar(this);
    auto add = [&](const char *name, const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("actionPrint", QStringLiteral("&Print..."), QKeySequence::Print, [this] { printSheets(); });
    add("actionExport", QStringLiteral("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportSheets(); });
    bar->addSeparator();
    add("actionZoomIn", QStringLiteral("Zoom &In"), QKeySequence::ZoomIn, [this] { m_preview->zoomIn(); });
    add("actionZoomOut", QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut, [this] { m_preview->zoomOut(); });
    add("actionFitWidth", QStringLiteral("Fit &Width"), QKeySequence(), [this] {
        m_preview->fitToWidth();
        showPageTop(m_preview->currentPage());
    });
    add("actionFitPage", QStringLiteral("Whole &Page"), QKeySequence(), [this] { m_preview->fitInView(); });
    bar->addSeparator();
    add("actionPrevious", QStringLiteral("Pre&vious"), QKeySequence(Qt::Key_PageUp),
        [this] { showPageTop(m_preview->currentPage() - 1); });
    add("actionNext", QStringLiteral("&Next"), QKeySequence(Qt::Key_PageDown),
        [this] { showPageTop(m_preview->currentPage() + 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add("actionClose", QStringLiteral("&Close"), QKeySequence(), [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    resize(900, 700);
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::pageCount() const
{
    if (!m_renderer)
        return 0;
    const QSizeF page = m_previewPrinter->pageLayout().fullRect(QPageLayout::Millimeter).size()
                        * (kTwipsPerInch / 25.4);
    return std::max(1, int(m_renderer->plan(page).pages.size()));
}

bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { showPageTop(m_preview->currentPage()); });
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::showPageTop(int page)
{
    // The preview widget centres a page in the view, which at the width of
    // the window shows the middle of a sheet; scroll to the sheet's top.
    page = std::clamp(page, 1, std::max(1, m_preview->pageCount()));
    m_preview->setCurrentPage(page);
    auto *view = m_preview->findChild<QGraphicsView *>();
    if (!view || !view->scene())
        return;
    QList<QRectF> sheets;
    const auto items = view->scene()->items();
    for (const QGraphicsItem *item : items)
        if (!item->parentItem())
            sheets << item->sceneBoundingRect();
    std::sort(sheets.begin(), sheets.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
    if (page > sheets.size())
        return;
    QScrollBar *bar = view->verticalScrollBar();
    const int top = view->mapFromScene(sheets.at(page - 1).topLeft()).y();
    bar->setValue(bar->value() + top - 8);
}

void PreviewDialog::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("  Page %1 of %2  ").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

void PreviewDialog::paintPreview(QPrinter *printer)
{
    if (!m_renderer)
        return;
    try {
        m_renderer->render(*printer);
    } catch (const ReportError &e) {
        // An error of the preview's own drawing; designs that keep their
        // errors to themselves show nothing.
        if (m_design.showErrors)
            svc::MsgBox(e.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    }
}

void PreviewDialog::fail(const QString &description)
{
    m_outcome = OutputResult::Failed;
    svc::MsgBox(description, svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
}

bool PreviewDialog::printTo(QPrinter &printer, QString *error)
{
    try {
        if (!m_renderer)
            throw ReportError(m_bindError);
        m_renderer->render(printer);
        return true;
    } catch (const ReportError &e) {
        if (error)
            *error = e.description();
        return false;
    }
}

bool PreviewDialog::exportTo(const QString &fileName, QString *error)
{
    if (!m_renderer) {
        if (error)
            *error = m_bindError;
        return false;
    }
    return exportPdf(m_design, m_data, fileName, error);
}

void PreviewDialog::printSheets()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    printer.setDocName(windowTitle());
    if (!askPrinter(printer, this))
        return;
    // The dialog may have changed the sheet; the sheets are always painted
    // from the paper's corner.
    printer.setFullPage(true);
    QString error;
    if (printTo(printer, &error))
        m_outcome = OutputResult::Printed;
    else
        fail(QStringLiteral("The sheets could not be printed.") + QStringLiteral("\r\n") + error);
}

void PreviewDialog::exportSheets()
{
    QString suggested = windowTitle();
    suggested.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (suggested.endsWith(QLatin1Char('.')))
        suggested.chop(1);
    QString fileName = askSaveFileName(this, suggested + QStringLiteral(".pdf"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    QString error;
    if (exportTo(fileName, &error))
        m_outcome = OutputResult::Exported;
    else
        fail(QStringLiteral("The sheets could not be exported.") + QStringLiteral("\r\n") + error);
}

OutputResult showPreview(const Design &design, const DataSource &data, QWidget *parent)
{
    try {
        const Renderer check(design, data);
    } catch (const ReportError &e) {
        if (design.showErrors)
            svc::MsgBox(e.description(), svc::Icon::Critical, svc::Buttons::Ok,
                        design.caption.isEmpty() ? design.name : design.caption);
        return OutputResult::Failed;
    }
    PreviewDialog dialog(design, data, parent);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    return dialog.outcome();
}

} // namespace report
