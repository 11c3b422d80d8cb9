/*
 * Turns a report design and a row source into painted sheets. The Renderer constructor resolves
 * each visible control once into a drawing op (font index, bound column, voucher column), and
 * render walks the page plan, reading rows in chunks of sheets and calling paintPage for each one.
 * printReport and exportPdf wrap render for a printer and for a PDF written through QSaveFile,
 * turning each ReportError into an OutputStatus. Their design-and-rows overloads build the
 * Renderer first, so a binding failure becomes the status error before any device is touched.
 */
#include "ReportRenderer.h"

#include "PrintSystem.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace report {

namespace {

// Lines print one screen pixel wide (1/96 inch).
constexpr double kLineWidth = kTwipsPerInch / 96.0;

// Rows read from the source at a time while printing or exporting.
constexpr int kChunkRows = 2048;

// Field names match case-insensitively and the first match wins; -1 means absent, which every
// caller turns into a ReportError.
int findColumn(const QStringList &columns, const QString &field)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The picture scaled to fit inside box with its proportions kept, centred.
QRectF fittedRect(const QRectF &box, const QImage &image)
{
    // A null or zero-sized picture keeps the whole box, which also keeps the divisions below from
    // dividing by zero.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return box;
    // Example: box 2000x1000, image 400x100 gives scales 5 and 10; the smaller, 5, yields
    // 2000x500, centred with 250 free above and below.
    const double scale = std::min(box.width() / image.width(), box.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

// Binds the rows and runs an output; rows that cannot be bound are its
// failure, with nothing sent anywhere.
template <typename Run>
OutputStatus withRenderer(const Design &design, const RowSource &rows, Run run)
{
    std::unique_ptr<Renderer> renderer;
    // Only the construction is guarded here; a binding error becomes the status error with ok and
    // anythingLeft still false.
    try {
        renderer = std::make_unique<Renderer>(design, rows);
    } catch (const ReportError &e) {
        OutputStatus status;
        status.error = e.description();
        return status;
    }
    return run(*renderer);
}

} // namespace

QFont twipFont(const FontSpec &spec)
{
    QFont font(spec.family);
    // Points become twips at kTwipsPerInch / 72 each, rounded; the floor of 1 keeps a tiny size
    // from reaching setPixelSize as 0.
    font.setPixelSize(std::max(1, int(std::lround(spec.size * kTwipsPerInch / 72.0))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setStrikeOut(spec.strikeout);
    font.setUnderline(spec.underline);
    // Glyph positions must not snap to whole twip "pixels" of a hinted font.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Renderer::Renderer(const Design &design, const RowSource &source) : m_design(design), m_source(source)
{
    QStringList columns;
    try {
        // Columns and row count are read once; any exception from the source becomes a ReportError
        // with describeFailure's text, and a negative count is taken as 0.
        columns = source.columns();
        m_rowCount = std::max(0, source.rowCount());
    } catch (const std::exception &e) {
        throw ReportError(describeFailure(e));
    }
    // Equal fonts share one index, so m_fonts holds each distinct font once and paintPage can skip
    // setFont while consecutive ops use the same index.
    auto fontIndex = [this](const QFont &font) {
        for (size_t i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i] == font)
                return int(i);
        m_fonts.push_back(font);
        return int(m_fonts.size() - 1);
    };
    // Controls are placed relative to the left margin; shifting them by it puts ops in sheet
    // coordinates, since render paints from the paper's corner.
    const double left = design.margins.left();
    for (const Control &c : design.controls) {
        if (!c.visible)
            continue;
        Op op;
        op.kind = c.kind;
        op.rect = QRectF(c.rect).translated(left, 0);
        // The highest-indexed voucher column whose left edge is at or left of the control wins:
        // with lefts 0 and 3000, a control at 3500 gets slot 1, one at 100 slot 0, and a control
        // left of every column keeps -1.
        for (size_t i = 0; i < design.slotColumns.size(); ++i)
            if (c.rect.left() >= design.slotColumns[i].left)
                op.slot = int(i);
        switch (c.kind) {
        case ControlKind::Line:
            break;
        case ControlKind::Image:
            // An image control without a picture makes no op at all.
            if (c.picture.isNull())
                continue;
            op.image = &c.picture;
            // The fitted rectangle is computed once here, so painting only moves it down to the
            // band.
            op.rect = fittedRect(op.rect, c.picture);
            break;
        case ControlKind::Label:
        case ControlKind::TextBox: {
            QFont font = twipFont(c.font);
            if (c.kind == ControlKind::Label) {
                // A label with an empty caption makes no op.
                if (c.caption.isEmpty())
                    continue;
                op.text = c.caption;
                // A shrinking label is fitted once at bind time, since its caption never changes:
                // first scaled by the width ratio, then stepped down a pixel at a time while still
                // too wide. Example: pixel size 200, caption 3000 wide in a 2400 box gives
                // floor(200 * 0.8) = 160, then 159, 158 and so on until it fits or reaches 1.
                if (c.fit == TextFit::Shrink) {
                    const double width = QFontMetricsF(font).horizontalAdvance(c.caption);
                    if (width > op.rect.width() && width > 0) {
                        const int size = std::max(1, int(std::floor(font.pixelSize() * op.rect.width() / width)));
                        font.setPixelSize(size);
                        while (size > 1 && QFontMetricsF(font).horizontalAdvance(c.caption) > op.rect.width()
                               && font.pixelSize() > 1)
                            font.setPixelSize(font.pixelSize() - 1);
                    }
                }
            } else {
                // A text box whose field is not in the data fails the whole binding rather than
                // printing blanks.
                op.column = findColumn(columns, c.field);
                if (op.column < 0)
                    throw ReportError(QStringLiteral("Report '%1': the field '%2' of '%3' is not in the data.")
                                          .arg(design.name, c.field, c.name));
            }
            op.font = fontIndex(font);
            // Only text boxes shrink while painting; labels were already fitted above.
            op.shrink = c.kind == ControlKind::TextBox && c.fit == TextFit::Shrink;
            op.flags = int(c.align) | Qt::AlignTop | Qt::TextSingleLine;
            break;
        }
        }
        m_ops.push_back(std::move(op));
    }
    // Every voucher column must name a field present in the data, whatever controls it holds.
    for (const SlotColumn &slot : design.slotColumns) {
        const int column = findColumn(columns, slot.field);
        if (column < 0)
            throw ReportError(QStringLiteral("Report '%1': the field '%2' of a voucher column is not in the data.")
                                  .arg(design.name, slot.field));
        m_slotColumns.push_back(column);
    }
    // One table of 256 Latin-1 advances per distinct font, for drawField's quick estimate.
    m_advances.resize(m_fonts.size());
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const QFontMetricsF metrics(m_fonts[i]);
        for (int ch = 0; ch < 256; ++ch)
            m_advances[i][size_t(ch)] = metrics.horizontalAdvance(QChar(ch));
    }
}

void Renderer::drawField(QPainter &painter, const Op &op, const QRectF &rect, const QString &text,
                         int &currentFont) const
{
    if (op.shrink) {
        const auto &advance = m_advances[size_t(op.font)];
        double estimate = 0;
        for (const QChar ch : text)
            estimate += ch.unicode() < 256 ? advance[ch.unicode()] : advance['W'];
        // Only an estimate above 97% of the box width pays for an exact measurement; texts
        // estimated below that draw at the op's font unmeasured.
        if (estimate > rect.width() * 0.97) {
            const QFont &font = m_fonts[size_t(op.font)];
            const double width = QFontMetricsF(font).horizontalAdvance(text);
            if (width > rect.width()) {
                QFont smaller = font;
                // Unlike labels, the smaller size is scaled once by the width ratio, rounded down,
                // not stepped further.
                smaller.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * rect.width() / width))));
                painter.setFont(smaller);
                // -1 makes paintPage set the op's own font again for the next text, even one with
                // the same index.
                currentFont = -1;
                painter.drawText(rect, op.flags, text);
                return;
            }
        }
    }
    painter.drawText(rect, op.flags, text);
}

PagePlan Renderer::plan(const QSizeF &pageTwips) const
{
    return PagePlan::compute(m_rowCount, m_design, pageTwips);
}

void Renderer::readRows(int first, int count, QVector<QVariantList> &into) const
{
    try {
        into = m_source.rows(first, count);
    } catch (const std::exception &e) {
        throw ReportError(describeFailure(e));
    }
    // A short or long read would misalign rows and bands, so any mismatch fails, naming the
    // 1-based range: first 0, count 20 reads "rows 1 to 20".
    if (into.size() != count)
        throw ReportError(QStringLiteral("The rows %1 to %2 of the report '%3' could not be read.")
                              .arg(first + 1)
                              .arg(first + count)
                              .arg(m_design.name));
}

QVector<QVariantList> Renderer::pageRows(const PagePlan &plan, int page) const
{
    QVector<QVariantList> rows;
    readRows(plan.firstRow(page), plan.bandsOn(page), rows);
    return rows;
}

void Renderer::paintPage(QPainter &painter, const PagePlan &plan, int page, const QVector<QVariantList> &rows,
                         int offset) const
{
    // One pen serves every line: kLineWidth twips wide with flat caps.
    painter.setPen(QPen(Qt::black, kLineWidth, Qt::SolidLine, Qt::FlatCap));
    int currentFont = -1;
    // Bands are limited by the rows left after offset, so a short rows vector draws fewer bands
    // instead of reading past its end.
    const int bands = std::min(plan.bandsOn(page), int(rows.size()) - offset);
    for (int slot = 0; slot < bands; ++slot) {
        const QVariantList &row = rows.at(offset + slot);
        const double top = plan.bandTop(slot);
        // Voucher columns of the band that hold no voucher draw nothing.
        quint32 empty = 0;
        for (size_t i = 0; i < m_slotColumns.size(); ++i) {
            const int column = m_slotColumns[i];
            if (column >= row.size() || row.at(column).toLongLong() <= 0)
                empty |= 1u << i;
        }
        for (const Op &op : m_ops) {
            // Ops of an empty voucher column are skipped; ops with slot -1 always draw.
            if (op.slot >= 0 && (empty & (1u << op.slot)))
                continue;
            const QRectF rect = op.rect.translated(0, top);
            switch (op.kind) {
            case ControlKind::Line:
                // The line runs from the rectangle's top-left to its bottom-right corner; a
                // zero-height rectangle gives a horizontal line.
                painter.drawLine(QLineF(rect.topLeft(), rect.topLeft() + QPointF(rect.width(), rect.height())));
                break;
            case ControlKind::Image:
                painter.drawImage(rect, *op.image);
                break;
            case ControlKind::Label:
            case ControlKind::TextBox: {
                if (op.font != currentFont) {
                    // drawField may have left a smaller font set
                    painter.setFont(m_fonts[size_t(op.font)]);
                    currentFont = op.font;
                }
                if (op.kind == ControlKind::Label) {
                    painter.drawText(rect, op.flags, op.text);
                } else {
                    // A column past the row's end reads as null and draws nothing.
                    const QVariant &value = op.column < row.size() ? row.at(op.column) : QVariant();
                    if (!value.isNull()) {
                        const QString text = value.toString();
                        if (!text.isEmpty())
                            drawField(painter, op, rect, text, currentFont);
                    }
                }
                break;
            }
            }
        }
    }
}

bool Renderer::render(QPagedPaintDevice &device, const Progress &progress, bool *begun, int firstPage,
                      int lastPage) const
{
    // The paper size in millimetres becomes twips at kTwipsPerInch / 25.4 per millimetre, the full
    // sheet, margins included.
    const QSizeF pageTwips = device.pageLayout().fullRect(QPageLayout::Millimeter).size() * (kTwipsPerInch / 25.4);
    const PagePlan pages = plan(pageTwips);
    // Example: 10 sheets, firstPage 3, lastPage 50 gives sheets 3 to 9 and a sheetCount of 7;
    // lastPage -1 or an empty plan takes pageCount - 1, which is -1 for an empty plan, so the loop
    // below never runs.
    const int from = std::clamp(firstPage, 0, std::max(0, pages.pageCount() - 1));
    const int to = lastPage < 0 || pages.pageCount() == 0 ? pages.pageCount() - 1
                                                          : std::clamp(lastPage, from, pages.pageCount() - 1);
    const int sheetCount = std::max(1, to - from + 1);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report '%1' cannot be drawn on this device.").arg(m_design.name));
    // Set as soon as the painter begins, before any row is read, so printReport counts a job that
    // fails later as possibly having left.
    if (begun)
        *begun = true;
    // Stops a print job before its end; what was spooled is the printer's.
    auto abandon = [&] {
        if (auto *printer = dynamic_cast<QPrinter *>(&device))
            printer->abort();
        painter.end();
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Scaling by device dots per twip lets every op be drawn in twips.
    painter.scale(device.logicalDpiX() / double(kTwipsPerInch), device.logicalDpiY() / double(kTwipsPerInch));
    // Rows are read a chunk of whole sheets at a time: few calls to a
    // source that queries a database, and little held in memory.
    const int chunkPages = std::max(1, kChunkRows / std::max(1, pages.bandsPerPage()));
    QVector<QVariantList> chunk;
    int chunkFirst = 0; // the chunk's first sheet
    int chunkEnd = 0;   // one past its last sheet
    for (int i = from; i <= to; ++i) {
        try {
            // A new chunk starts at sheet i and spans up to chunkPages sheets but never past to;
            // its row count runs from i's first row to the end of its last sheet.
            if (i >= chunkEnd) {
                chunkFirst = i;
                chunkEnd = std::min(to + 1, i + chunkPages);
                const int first = pages.firstRow(i);
                readRows(first, pages.firstRow(chunkEnd - 1) + pages.bandsOn(chunkEnd - 1) - first, chunk);
            }
            // Only sheets after the first open a new page; the first is the one begin opened.
            if (i > from && !device.newPage())
                throw ReportError(QStringLiteral("A new sheet could not be started."));
        } catch (const ReportError &) {
            // Ends the painter, and aborts a printer's job, before the error propagates.
            abandon();
            throw;
        }
        // The offset is the number of rows between the chunk's first sheet and this one, so
        // paintPage finds this sheet's rows inside the chunk.
        paintPage(painter, pages, i, chunk, pages.firstRow(i) - pages.firstRow(chunkFirst));
        // Progress counts sheets from the first of the range; false abandons the device and
        // reports a cancel.
        if (progress && !progress(i - from + 1, sheetCount)) {
            abandon();
            return false;
        }
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("The report '%1' could not be finished.").arg(m_design.name));
    // An empty report still reports its progress as complete, once.
    if (pages.pageCount() == 0 && progress)
        progress(1, 1);
    return true;
}

OutputStatus printReport(const Renderer &renderer, QPrinter &printer, const Progress &progress)
{
    OutputStatus status;
    // Whatever the print dialog chose, sheets are painted from the paper's
    // corner.
    printer.setFullPage(true);
    int first = 0;
    int last = -1;
    // The dialog's 1-based range becomes 0-based: pages 2 to 4 give first 1, last 3; a toPage
    // below fromPage prints the single sheet fromPage.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::max(first, printer.toPage() - 1);
    }
    try {
        // anythingLeft is written through begun, so it stays true even when render throws or is
        // cancelled after the painter began.
        if (!renderer.render(printer, progress, &status.anythingLeft, first, last)) {
            status.cancelled = true;
            return status;
        }
    } catch (const ReportError &e) {
        status.error = e.description();
        return status;
    }
    // The painter's end handed the job over; a refusal is the print
    // system's answer, which the painter does not pass on.
    status.error = printSystem().refusal(printer);
    // The job is ok only when the print system gave no refusal.
    status.ok = status.error.isEmpty();
    return status;
}

OutputStatus printReport(const Design &design, const RowSource &rows, QPrinter &printer, const Progress &progress)
{
    return withRenderer(design, rows,
                        [&](const Renderer &renderer) { return printReport(renderer, printer, progress); });
}

OutputStatus exportPdf(const Renderer &renderer, const QString &fileName, const Progress &progress)
{
    OutputStatus status;
    const Design &design = renderer.design();
    try {
        // QSaveFile writes to a temporary file; fileName is replaced only at commit.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("'%1' cannot be written: %2").arg(fileName, file.errorString()));
        bool complete = false;
        {
            QPdfWriter writer(&file);
            // A resolution of one dot per twip makes render's scale 1.
            writer.setResolution(kTwipsPerInch);
            // Every export is A4 without margins, whatever paper the printer uses.
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setTitle(design.caption.isEmpty() ? design.name : design.caption);
            writer.setCreator(QStringLiteral("Pelno Cardmill"));
            // A ReportError from render reaches the catch below with the file uncommitted, so
            // anythingLeft stays false.
            complete = renderer.render(writer, progress);
        }
        if (!complete) {
            // The temporary file goes with the QSaveFile; fileName is untouched.
            status.cancelled = true;
            return status;
        }
        // Only a successful commit puts the file in place and makes the export ok and
        // anythingLeft.
        if (!file.commit())
            throw ReportError(QStringLiteral("'%1' cannot be written: %2").arg(fileName, file.errorString()));
        status.ok = true;
        status.anythingLeft = true;
    } catch (const ReportError &e) {
        status.error = e.description();
    }
    return status;
}

OutputStatus exportPdf(const Design &design, const RowSource &rows, const QString &fileName, const Progress &progress)
{
    return withRenderer(design, rows,
                        [&](const Renderer &renderer) { return exportPdf(renderer, fileName, progress); });
}

} // namespace report
