/*
 * Lays the report's sheets out in one vertical column of pixels and paints only those in view. The
 * scroll position m_top is kept in exact pixels, while the vertical scroll bar counts in steps of
 * m_unit pixels so that a long column still fits its int range. A zoom change rescales the column,
 * drops the painted images and keeps the reading position. Two most-recently-used lists are kept:
 * one holds painted sheet images and the other each sheet's rows, so a repaint or a zoom change
 * reads no rows again.
 */
#include "SheetView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

// Pixels of grey around and between the sheets.
constexpr int kGap = 16;
// Painted sheets kept for the next paints, and the memory they may take;
// a sheet larger than a third of that is painted straight onto the screen.
constexpr int kKeptSheets = 6;
constexpr qint64 kKeptBytes = 96 * 1024 * 1024;
// At 4 bytes a pixel this allows a kept image of about 2900 by 2900 device pixels.
constexpr qint64 kLargestKept = kKeptBytes / 3;
// Zoom steps in percent of the sheet's real size.
constexpr double kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr double kMinZoom = 10;
constexpr double kMaxZoom = 400;

const QColor kBackground(128, 128, 128);
const QColor kShadow(72, 72, 72);

int toInt(qint64 value)
{
    // Half the int range leaves room for a sheet's size to be added to a position without
    // overflowing int.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

} // namespace

SheetView::SheetView(const Renderer *renderer, const QSizeF &sheetTwips, QWidget *parent)
    : QAbstractScrollArea(parent), m_renderer(renderer), m_sheetTwips(sheetTwips)
{
    setObjectName(QStringLiteral("SheetView"));
    if (m_renderer) {
        m_plan = m_renderer->plan(sheetTwips);
        // A report without rows still shows one empty sheet.
        m_pageCount = std::max(1, m_plan.pageCount());
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The viewport may not have its final size yet; resizeEvent fits again while the mode is not
    // Fixed.
    m_scale = fitScale(ZoomMode::FitWidth);
    updateScrollBars();
}

SheetView::~SheetView() = default;

void SheetView::setMessage(const QString &text)
{
    m_message = text;
    viewport()->update();
}

double SheetView::actualScale() const
{
    // Pixels per twip at 100%: at 96 dpi and 1440 twips an inch, about 0.0667.
    return logicalDpiX() / double(kTwipsPerInch);
}

double SheetView::zoomPercent() const
{
    return m_scale / actualScale() * 100.0;
}

double SheetView::fitScale(ZoomMode mode) const
{
    // Half a pixel less, so that rounding never makes the sheet overflow.
    const double width = std::max(1.0, viewport()->width() - 2 * kGap - 0.5) / m_sheetTwips.width();
    if (mode == ZoomMode::FitWidth)
        return width;
    const double height = std::max(1.0, viewport()->height() - 2 * kGap - 0.5) / m_sheetTwips.height();
    return std::min(width, height);
}

QSize SheetView::sheetPixels() const
{
    return QSize(std::max(1, int(std::lround(m_sheetTwips.width() * m_scale))),
                 std::max(1, int(std::lround(m_sheetTwips.height() * m_scale))));
}

qint64 SheetView::stride() const
{
    return sheetPixels().height() + kGap;
}

qint64 SheetView::maxTop() const
{
    if (m_pageCount == 0)
        return 0;
    // The last sheet can come to the top of the view, and a sheet taller
    // than the view can be scrolled to its bottom.
    const qint64 column = m_pageCount * stride() + kGap;
    // With 3 sheets 1000 pixels tall (stride 1016) and a view 600 tall, the column is 3064 and the
    // result is max(2032, 2464) = 2464.
    return std::max<qint64>(0, std::max<qint64>((m_pageCount - 1) * stride(), column - viewport()->height()));
}

void SheetView::updateScrollBars()
{
    const qint64 top = maxTop();
    // A scroll bar counts in int: a long column is scrolled in steps of
    // several pixels.
    m_unit = top / 1'000'000'000 + 1;
    // Makes scrollContentsBy ignore the bar changes made here, so they never overwrite m_top.
    m_settingBars = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, int(top / m_unit));
    bar->setPageStep(std::max(1, int(viewport()->height() / m_unit)));
    bar->setSingleStep(std::max(1, int(20 / m_unit)));
    bar->setValue(int(m_top / m_unit));
    const int width = sheetPixels().width() + 2 * kGap;
    QScrollBar *across = horizontalScrollBar();
    across->setRange(0, std::max(0, width - viewport()->width()));
    across->setPageStep(viewport()->width());
    across->setSingleStep(20);
    m_settingBars = false;
}

void SheetView::setTop(qint64 top)
{
    // m_top keeps the exact pixel; the bar shows it rounded down to whole units.
    m_top = std::clamp<qint64>(top, 0, maxTop());
    m_settingBars = true;
    verticalScrollBar()->setValue(int(m_top / m_unit));
    m_settingBars = false;
    viewport()->update();
    pageMaybeChanged();
}

void SheetView::pageMaybeChanged()
{
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

void SheetView::scrollContentsBy(int, int)
{
    if (m_settingBars)
        return;
    const qint64 top = qint64(verticalScrollBar()->value()) * m_unit;
    // m_top takes the bar's value only when the bar has moved to another unit, so a pixel position
    // that is not a multiple of m_unit is not snapped.
    if (top / m_unit != m_top / m_unit)
        m_top = std::clamp<qint64>(top, 0, maxTop());
    viewport()->update();
    pageMaybeChanged();
}

int SheetView::currentPage() const
{
    if (m_pageCount == 0)
        return 0;
    // The sheet whose slot holds the top: with stride 1016, m_top 2100 gives sheet 2.
    return int(std::clamp<qint64>(m_top / stride(), 0, m_pageCount - 1));
}

void SheetView::showPage(int page)
{
    if (m_pageCount == 0)
        return;
    setTop(qint64(std::clamp(page, 0, m_pageCount - 1)) * stride());
}

void SheetView::applyScale(double scale)
{
    // Keeps the scale positive whatever a fit or a percent gives.
    scale = std::max(scale, 1e-4);
    if (std::abs(scale - m_scale) < 1e-9)
        return;
    // The position is kept as a fraction of a sheet slot, and the horizontal one as a fraction of
    // the bar's range, with the middle when there is nothing to scroll.
    const double position = m_top / double(stride());
    const double across = horizontalScrollBar()->maximum() > 0
                              ? horizontalScrollBar()->value() / double(horizontalScrollBar()->maximum())
                              : 0.5;
    m_scale = scale;
    // Kept images were painted at the old scale; the rows do not depend on zoom and are kept.
    m_sheets.clear();
    updateScrollBars();
    m_settingBars = true;
    horizontalScrollBar()->setValue(int(std::lround(across * horizontalScrollBar()->maximum())));
    m_settingBars = false;
    setTop(qint64(std::llround(position * stride())));
    emit zoomChanged(zoomPercent());
}

void SheetView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    if (mode == ZoomMode::Fixed)
        return;
    // The sheet at the top before the refit is brought back to the top after it.
    const int page = currentPage();
    applyScale(fitScale(mode));
    showPage(page);
}

void SheetView::setZoomPercent(double percent)
{
    m_mode = ZoomMode::Fixed;
    applyScale(actualScale() * std::clamp(percent, kMinZoom, kMaxZoom) / 100.0);
}

void SheetView::zoomIn()
{
    const double now = zoomPercent();
    for (double step : kZoomSteps)
        if (step > now + 0.5) {
            setZoomPercent(step);
            return;
        }
    setZoomPercent(kMaxZoom);
}

void SheetView::zoomOut()
{
    const double now = zoomPercent();
    double target = kMinZoom;
    for (double step : kZoomSteps)
        if (step < now - 0.5)
            target = step;
    setZoomPercent(target);
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_mode != ZoomMode::Fixed)
        applyScale(fitScale(m_mode));
    updateScrollBars();
    setTop(m_top);
}

QRect SheetView::sheetRect(int page) const
{
    const QSize size = sheetPixels();
    const int width = size.width() + 2 * kGap;
    // A sheet narrower than the view is centred; a wider one follows the horizontal bar.
    const int x = width > viewport()->width() ? kGap - horizontalScrollBar()->value()
                                              : (viewport()->width() - size.width()) / 2;
    return QRect(QPoint(x, toInt(page * stride() + kGap - m_top)), size);
}

QList<int> SheetView::visiblePages() const
{
    QList<int> pages;
    if (m_pageCount == 0)
        return pages;
    const int first = int(std::clamp<qint64>(m_top / stride(), 0, m_pageCount - 1));
    // Candidates come from the slots at the view's top and bottom; a slot's gap may be all that
    // shows, so each sheet is checked against the viewport.
    const int last = int(std::clamp<qint64>((m_top + viewport()->height()) / stride(), 0, m_pageCount - 1));
    for (int page = first; page <= last; ++page)
        if (sheetRect(page).intersects(viewport()->rect()))
            pages << page;
    return pages;
}

const QVector<QVariantList> &SheetView::rowsOf(int page)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).page == page) {
            // Moving the hit to the front keeps the list in most-recently-used order.
            m_rows.move(i, 0);
            return m_rows.first().rows;
        }
    Rows rows;
    rows.page = page;
    // A sheet on which the plan places no bands reads no rows.
    if (m_plan.bandsOn(page) > 0)
        rows.rows = m_renderer->pageRows(m_plan, page);
    m_rows.prepend(std::move(rows));
    // Keeps at least six sheets' rows, or twice as many as are in view.
    const int keep = std::max<int>(kKeptSheets, 2 * visiblePages().size());
    while (m_rows.size() > keep)
        m_rows.removeLast();
    return m_rows.first().rows;
}

void SheetView::drawRows(QPainter &painter, int page, const QVector<QVariantList> &rows, double scale) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    m_renderer->paintPage(painter, m_plan, page, rows);
}

SheetView::Sheet &SheetView::sheet(int page)
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets.at(i).page == page) {
            m_sheets.move(i, 0);
            return m_sheets.first();
        }
    Sheet sheet;
    sheet.page = page;
    try {
        // A ReportError from reading rows is caught below and kept on the sheet; any other
        // exception leaves this method.
        const QVector<QVariantList> &rows = rowsOf(page);
        const double ratio = viewport()->devicePixelRatioF();
        const QSize size = sheetPixels() * ratio;
        // The image is counted in device pixels at 4 bytes each; a larger sheet stays without an
        // image and is painted each time.
        if (qint64(size.width()) * size.height() * 4 <= kLargestKept) {
            sheet.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            sheet.image.setDevicePixelRatio(ratio);
            sheet.image.fill(Qt::white);
            QPainter painter(&sheet.image);
            drawRows(painter, page, rows, m_scale);
            ++m_drawn;
        }
    } catch (const ReportError &e) {
        sheet.error = e.description();
        emit sheetFailed(sheet.error);
    }
    m_sheets.prepend(std::move(sheet));
    // Trims from the first entry past the count or the memory limit; the new sheet, at index 0, is
    // always kept.
    const int keep = std::max<int>(kKeptSheets, 2 * visiblePages().size());
    qint64 bytes = 0;
    for (int i = 0; i < m_sheets.size(); ++i) {
        bytes += m_sheets.at(i).image.sizeInBytes();
        if (i > 0 && (i >= keep || bytes > kKeptBytes)) {
            m_sheets.erase(m_sheets.begin() + i, m_sheets.end());
            break;
        }
    }
    return m_sheets.first();
}

void SheetView::drawSheet(QPainter &painter, int page, const QRect &rect)
{
    // The shadow is offset by 3 pixels and shows only below and to the right of the sheet painted
    // over it.
    painter.fillRect(rect.translated(3, 3), kShadow);
    Sheet &kept = sheet(page);
    QString error = kept.error;
    if (error.isEmpty() && !kept.image.isNull()) {
        painter.drawImage(rect.topLeft(), kept.image);
    } else if (error.isEmpty()) {
        // Too large to keep: only the part in view is painted.
        painter.save();
        // Only the visible part is drawn, and anew on every paint, so each paint adds to m_drawn.
        painter.setClipRect(rect.intersected(viewport()->rect()));
        painter.fillRect(rect, Qt::white);
        painter.translate(rect.topLeft());
        try {
            drawRows(painter, page, rowsOf(page), m_scale);
            ++m_drawn;
        } catch (const ReportError &e) {
            // Stored on the kept sheet, so later paints show the error without reading its rows
            // again.
            error = kept.error = e.description();
            emit sheetFailed(error);
        }
        painter.restore();
    }
    if (!error.isEmpty()) {
        painter.fillRect(rect, Qt::white);
        QString text = QStringLiteral("This sheet could not be drawn.");
        // The failure's text is shown only when the design asks for errors.
        if (m_renderer->design().showErrors)
            text += QStringLiteral("\n\n") + error;
        painter.setPen(QColor(160, 0, 0));
        painter.drawText(rect.adjusted(24, 24, -24, -24), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        return;
    }
    // Emitted once, and only after a sheet has been drawn without error.
    if (!m_shown) {
        m_shown = true;
        emit firstSheetShown();
    }
}

void SheetView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The viewport is opaque, so every paint must cover its whole rectangle.
    painter.fillRect(event->rect(), kBackground);
    if (!m_renderer) {
        painter.setPen(Qt::white);
        painter.drawText(viewport()->rect().adjusted(24, 24, -24, -24),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_message);
        return;
    }
    for (int page : visiblePages())
        drawSheet(painter, page, sheetRect(page));
}

} // namespace report
