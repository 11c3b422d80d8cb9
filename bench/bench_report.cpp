// Voucher sheets to PDF and on screen, beside a bare loop that draws the
// same sheets straight with QPainter, as the floor (the least drawing that
// gives them: checked against the renderer's sheets before it is timed):
// - 10,000 vouchers on "Plain Paper (10/page)" (1,000 sheets) and 52,000 on
//   "Plain Paper (52/page)" to PDF, their rows held in memory;
// - 1,000,000 vouchers on "Plain Paper (10/page)" (100,000 sheets), their
//   rows made when the report asks for them: the preview's first sheet,
//   paging to its last sheet, and the export to PDF;
// - the same 1,000,000 vouchers as a real PRINT ALL job on the database:
//   the job's selection and preparation, its marks, the preview's first and
//   last sheet read from the voucher table, and the export to PDF.
//
//   build/bench/bench_report
//
// Each runs once; at the end, each export's time as a ratio to its floor's.
// Goals: each export within 1.2 times its floor; the
// preview's first sheet within 1 s, its last sheet within 0.2 s; peak
// memory (peak_MB, the benchmark's own peak) under 300 MB.
#include "AppDb.h"
#include "BenchVouchers.h"
#include "Fonts.h"
#include "PreparedReport.h"
#include "PrintMarks.h"
#include "PrintVouchers.h"
#include "Provision.h"
#include "VoucherJob.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "SheetView.h"
#include "VectorState.h"
#include "VoucherReports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

QTemporaryDir *g_folder = nullptr;

// Seconds of the last run of each export that has a floor, and of its
// floor, for the ratios printed at the end.
std::map<QString, double> g_seconds;

// The process's peak resident memory since the last resetPeak(), in MB.
double peakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Starts a new peak at the present memory, so that each benchmark reports
// its own.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The columns of a voucher table as a print job reads them: every column
// of the table, slots filled in turn.
QStringList voucherColumns(int slotCount)
{
    QStringList columns = {QStringLiteral("tnetwork"),  QStringLiteral("indexrt"),    QStringLiteral("lstatus"),
                           QStringLiteral("printedby"), QStringLiteral("printedby1"), QStringLiteral("RPrintedby")};
    const QStringList slotColumns = {QStringLiteral("indexno"), QStringLiteral("RPin"),  QStringLiteral("serial"),
                                     QStringLiteral("ldate"),   QStringLiteral("ltime"), QStringLiteral("denom"),
                                     QStringLiteral("loadby"),  QStringLiteral("counta"), QStringLiteral("pstatus")};
    for (int s = 0; s < slotCount; ++s)
        for (const QString &c : slotColumns)
            columns << c + (s == 0 ? QString() : QString::number(s));
    return columns;
}

// Row `row` (0-based) of a job of `vouchers` vouchers.
QVariantList voucherRow(int row, int vouchers, int slotCount)
{
    static const QString date = QStringLiteral("12/12/2026");
    static const QString time = QStringLiteral("02:05:09 PM");
    QVariantList values = {QStringLiteral("MTN"), QStringLiteral("B7"), QStringLiteral("Latest"),
                           QStringLiteral("Nil"), QVariant(), QStringLiteral("Nil")};
    values.reserve(6 + 9 * slotCount);
    for (int s = 0; s < slotCount; ++s) {
        const int n = row * slotCount + s + 1;
        if (n > vouchers) {
            values << QVariant() << QStringLiteral(" ") << QStringLiteral(" ") << QVariant() << QVariant()
                   << QVariant() << QVariant() << 0 << QVariant();
            continue;
        }
        values << QStringLiteral("B7-%1").arg(n)
               << QStringLiteral("%1-%2-%3-%4").arg(1000 + n % 9000).arg(2000 + n % 7000).arg(3000 + n % 5000)
                      .arg(40000 + n % 50000)
               << QStringLiteral("%1").arg(800000000 + n) << date << time << QStringLiteral("100")
               << QStringLiteral("Ada") << n << QStringLiteral("Unused");
    }
    return values;
}

int voucherRowCount(int vouchers, int slotCount)
{
    return (vouchers + slotCount - 1) / slotCount;
}

// The rows held in memory, as a job read them whole.
db::Connection::Result voucherRows(int vouchers, int slotCount)
{
    db::Connection::Result data;
    data.columns = voucherColumns(slotCount);
    for (int r = 0; r < voucherRowCount(vouchers, slotCount); ++r)
        data.rows.append(voucherRow(r, vouchers, slotCount));
    return data;
}

// The same rows made when the report asks for them, as a source that reads
// a database page by page would hand them over.
class GeneratedVoucherRows : public report::RowSource {
public:
    GeneratedVoucherRows(int vouchers, int slotCount) : m_vouchers(vouchers), m_slots(slotCount) {}
    QStringList columns() const override { return voucherColumns(m_slots); }
    int rowCount() const override { return voucherRowCount(m_vouchers, m_slots); }
    QVector<QVariantList> rows(int first, int count) const override
    {
        QVector<QVariantList> result;
        result.reserve(count);
        for (int r = first; r < first + count; ++r)
            result.append(voucherRow(r, m_vouchers, m_slots));
        return result;
    }

private:
    int m_vouchers;
    int m_slots;
};

std::unique_ptr<report::Design> preparedDesign(const QString &paperType)
{
    QString error;
    auto design = printing::PrepareVoucherReport(paperType, false, QStringLiteral("Pelno Ventures"),
                                                 QStringLiteral("Ikeja"), &error);
    printing::FillNetworkTexts(*design, QStringLiteral("MTN"), false);
    design->caption = QStringLiteral("MTN Vouchers @ N100.00 - 10000 units.");
    return design;
}

void exportSheets(benchmark::State &state, const report::Design &design, const report::RowSource &rows,
                  const QString &name = QString())
{
    const QString pdf = g_folder->filePath(QStringLiteral("sheets.pdf"));
    resetPeak();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const report::OutputStatus status = report::exportPdf(design, rows, pdf);
        if (!status.ok)
            state.SkipWithError(status.error.toUtf8().constData());
        else if (!name.isEmpty())
            g_seconds[name] = clock.nsecsElapsed() / 1e9;
    }
    state.counters["pages"] = report::PagePlan::compute(rows.rowCount(), design, report::a4Twips()).pageCount();
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
    state.counters["peak_MB"] = peakMB();
    QFile::remove(pdf);
}

void BM_ExportPdf_Plain10_10000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const report::ResultRows rows(voucherRows(10000, 2));
    exportSheets(state, *design, rows, QStringLiteral("Plain10_10000"));
}

void BM_ExportPdf_Plain52_52000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (52/page)"));
    const report::ResultRows rows(voucherRows(52000, 4));
    exportSheets(state, *design, rows);
}

void BM_ExportPdf_Plain10_1000000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const GeneratedVoucherRows rows(1000000, 2);
    exportSheets(state, *design, rows, QStringLiteral("Plain10_1000000"));
}

// Shows the preview at the size of a large screen and waits for its first
// sheet.
void showFirstSheet(report::PreviewDialog &preview)
{
    preview.resize(1600, 1000);
    preview.show();
    while (!preview.sheetShown())
        QCoreApplication::processEvents();
}

// Clicks "Last" in an open preview and waits for the last sheet on screen;
// returns the seconds it took.
double pageToLast(report::PreviewDialog &preview)
{
    report::SheetView *view = preview.sheetView();
    const int drawn = view->sheetsDrawn();
    QElapsedTimer clock;
    clock.start();
    preview.findChild<QToolButton *>(QStringLiteral("LastButton"))->click();
    while (view->sheetsDrawn() == drawn)
        QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e9;
}

// From making the preview to its first sheet on screen.
void BM_Preview_FirstSheet_Plain10_1000000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const GeneratedVoucherRows rows(1000000, 2);
    resetPeak();
    for (auto _ : state) {
        report::PreviewDialog preview(*design, rows);
        showFirstSheet(preview);
        state.counters["pages"] = preview.pageCount();
    }
    state.counters["peak_MB"] = peakMB();
}

// From "Last" to the last sheet on screen, in a preview already open.
void BM_Preview_PageToLast_Plain10_1000000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const GeneratedVoucherRows rows(1000000, 2);
    resetPeak();
    for (auto _ : state) {
        report::PreviewDialog preview(*design, rows);
        showFirstSheet(preview);
        state.SetIterationTime(pageToLast(preview));
        if (preview.currentPage() != preview.pageCount())
            state.SkipWithError("the last sheet is not in view");
    }
    state.counters["peak_MB"] = peakMB();
}

// The database of the job benchmarks: one batch of 1,000,000 unprinted MTN
// vouchers in the three tables, made once.
db::ConnectionPtr jobDatabase()
{
    static db::ConnectionPtr connection;
    if (!connection) {
        provision::createDatabase(app::databasePath(), app::databasePassword(), true);
        {
            db::Connection fill;
            fill.open(app::databasePath(), app::databasePassword());
            bench_vouchers::fillBatch(fill, QStringLiteral("MTN"), QStringLiteral("B1"), 1000000);
        }
        // What making the vouchers took stays out of the job's memory.
        malloc_trim(0);
        connection = std::make_shared<db::Connection>();
        connection->open(app::databasePath(), app::databasePassword());
        app::AppConnection() = connection;
    }
    return connection;
}

printing::VoucherJob printAllJob(db::Connection &connection)
{
    printing::VoucherJob job;
    job.paperType = QStringLiteral("Plain Paper (10/page)");
    job.network = QStringLiteral("MTN");
    job.printMode = printing::kModeAll;
    job.companyName = QStringLiteral("Pelno Ventures");
    job.companyLocation = QStringLiteral("Ikeja");
    job.selection = ledger::selectUnused(connection, printing::voucherTable(job.paperType), job.network);
    job.caption = printing::reportCaption(job.network, QString::number(job.selection.vouchers.count()));
    return job;
}

// PRINT ALL of 1,000,000 vouchers as the print window and the output dialog
// run it: "Print" (selection and preparation), then "&Proceed" on "Print
// Preview" (the marks, then the preview to its first sheet), then "Last".
void BM_Job_PrintAll_Plain10_1000000(benchmark::State &state)
{
    const db::ConnectionPtr connection = jobDatabase();
    resetPeak();
    state.counters["rss_at_start_MB"] = peakMB();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QString error;
        auto report = printing::PrepareJob(printAllJob(*connection), &error);
        if (!report) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        const double prepare = clock.nsecsElapsed() / 1e9;
        state.counters["peak_after_prepare_MB"] = peakMB();
        clock.restart();
        const ledger::MarkReceipt receipt = printing::WriteJobMarks(*connection, report->job, QStringLiteral("PELNO"));
        const double marks = clock.nsecsElapsed() / 1e9;
        state.counters["peak_after_marks_MB"] = peakMB();
        clock.restart();
        {
            report::PreviewDialog preview(*report->design, *report->rows);
            showFirstSheet(preview);
            const double first = clock.nsecsElapsed() / 1e9;
            state.counters["last_sheet_s"] = pageToLast(preview);
            state.counters["first_sheet_s"] = first;
            state.counters["pages"] = preview.pageCount();
        }
        state.counters["print_to_dialog_s"] = prepare;
        state.counters["marks_s"] = marks;
        // The next run starts from unprinted vouchers again.
        state.PauseTiming();
        ledger::takeBack(*connection, receipt);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMB();
}

// The same job exported to PDF, its rows read from the voucher table.
void BM_Job_ExportPdf_Plain10_1000000(benchmark::State &state)
{
    const db::ConnectionPtr connection = jobDatabase();
    QString error;
    auto report = printing::PrepareJob(printAllJob(*connection), &error);
    if (!report) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    exportSheets(state, *report->design, *report->rows);
}

// The floor: the drawing that makes the export's sheets and nothing more,
// straight on a PDF writer, with no design, binding, row source or page plan
// in between. It draws what the renderer draws, in its order: the labels
// with a caption, the lines, the pictures fitted to their boxes, and the
// text of every field that has one; nothing of a voucher column that holds
// no voucher; a text wider than its box in a smaller size; and it sets a
// font only when the next text needs another one.
class FloorSheets {
public:
    // A band's row as the floor reads it: each field's text, in the order
    // of fieldColumns(), and the voucher columns that hold no voucher.
    struct Row {
        std::vector<QString> texts;
        quint32 empty = 0;
    };
    // Row r, made in scratch when it is not held already.
    using RowOf = std::function<const Row &(int r, Row &scratch)>;

    FloorSheets(const report::Design &design, const QStringList &columns, int rowCount)
        : m_top(design.margins.top()), m_height(design.sectionHeight), m_rows(rowCount)
    {
        m_perPage = report::PagePlan::compute(rowCount, design, report::a4Twips()).bandsPerPage();
        auto column = [&columns](const QString &field) {
            for (int i = 0; i < columns.size(); ++i)
                if (columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        for (const report::SlotColumn &slot : design.slotColumns)
            m_slotColumns.push_back(column(slot.field));
        for (const report::Control &c : design.controls) {
            if (!c.visible)
                continue;
            Item item;
            item.kind = c.kind;
            item.rect = QRectF(c.rect).translated(design.margins.left(), 0);
            for (size_t i = 0; i < design.slotColumns.size(); ++i)
                if (c.rect.left() >= design.slotColumns[i].left)
                    item.slot = int(i);
            if (c.kind == report::ControlKind::Image) {
                if (c.picture.isNull())
                    continue;
                item.image = &c.picture;
                const double scale = std::min(item.rect.width() / c.picture.width(),
                                              item.rect.height() / c.picture.height());
                const QSizeF size(c.picture.width() * scale, c.picture.height() * scale);
                item.rect = QRectF(item.rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
            } else if (c.kind != report::ControlKind::Line) {
                QFont font = report::twipFont(c.font);
                if (c.kind == report::ControlKind::Label) {
                    if (c.caption.isEmpty())
                        continue;
                    item.text = c.caption;
                    // A caption too wide for its box: its smaller size, once.
                    if (c.fit == report::TextFit::Shrink) {
                        const double width = QFontMetricsF(font).horizontalAdvance(c.caption);
                        if (width > item.rect.width() && width > 0) {
                            const int size =
                                std::max(1, int(std::floor(font.pixelSize() * item.rect.width() / width)));
                            font.setPixelSize(size);
                            while (size > 1 && QFontMetricsF(font).horizontalAdvance(c.caption) > item.rect.width()
                                   && font.pixelSize() > 1)
                                font.setPixelSize(font.pixelSize() - 1);
                        }
                    }
                } else {
                    item.field = int(m_fieldColumns.size());
                    m_fieldColumns.push_back(column(c.field));
                    item.shrink = c.fit == report::TextFit::Shrink;
                }
                item.font = fontIndex(font);
                item.flags = int(c.align) | Qt::AlignTop | Qt::TextSingleLine;
            }
            m_items.push_back(std::move(item));
        }
        for (const QFont &font : m_fonts) {
            const QFontMetricsF metrics(font);
            std::array<double, 256> advance{};
            for (int ch = 0; ch < 256; ++ch)
                advance[size_t(ch)] = metrics.horizontalAdvance(QChar(ch));
            m_advances.push_back(advance);
        }
    }

    // The data column of each field, in the order of Row::texts.
    const std::vector<int> &fieldColumns() const { return m_fieldColumns; }
    // The data column of each voucher column's number.
    const std::vector<int> &slotColumns() const { return m_slotColumns; }
    int pageCount() const { return (m_rows + m_perPage - 1) / m_perPage; }

    // Draws sheet page; the painter works in twips from the sheet's corner.
    void drawSheet(QPainter &painter, int page, const RowOf &rowOf, Row &scratch) const
    {
        painter.setPen(QPen(Qt::black, report::kTwipsPerInch / 96.0, Qt::SolidLine, Qt::FlatCap));
        int current = -1;
        const int first = page * m_perPage;
        const int bands = std::min(m_perPage, m_rows - first);
        for (int band = 0; band < bands; ++band) {
            const Row &row = rowOf(first + band, scratch);
            const double top = m_top + band * m_height;
            for (const Item &item : m_items) {
                if (item.slot >= 0 && (row.empty & (1u << item.slot)))
                    continue;
                const QRectF rect = item.rect.translated(0, top);
                if (item.kind == report::ControlKind::Line) {
                    painter.drawLine(QLineF(rect.topLeft(), rect.topLeft() + QPointF(rect.width(), rect.height())));
                    continue;
                }
                if (item.kind == report::ControlKind::Image) {
                    painter.drawImage(rect, *item.image);
                    continue;
                }
                const QString &text = item.field < 0 ? item.text : row.texts[size_t(item.field)];
                if (text.isEmpty())
                    continue;
                const double width = item.shrink ? widthBeyond(item, rect, text) : 0;
                if (width > 0) {
                    const QFont &font = m_fonts[size_t(item.font)];
                    QFont smaller = font;
                    smaller.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * rect.width() / width))));
                    painter.setFont(smaller);
                    current = -1;
                } else if (item.font != current) {
                    painter.setFont(m_fonts[size_t(item.font)]);
                    current = item.font;
                }
                painter.drawText(rect, item.flags, text);
            }
        }
    }

private:
    struct Item {
        report::ControlKind kind = report::ControlKind::Line;
        QRectF rect;
        int font = -1;
        int flags = 0;
        int slot = -1;
        int field = -1; // text boxes: the index of their text in a Row
        bool shrink = false;
        QString text;   // labels
        const QImage *image = nullptr;
    };

    int fontIndex(const QFont &font)
    {
        for (size_t i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i] == font)
                return int(i);
        m_fonts.push_back(font);
        return int(m_fonts.size() - 1);
    }

    // The width of a text wider than its box, or 0. Measured only when a
    // quick sum of character advances comes near the box's width.
    double widthBeyond(const Item &item, const QRectF &rect, const QString &text) const
    {
        const auto &advance = m_advances[size_t(item.font)];
        double estimate = 0;
        for (const QChar ch : text)
            estimate += ch.unicode() < 256 ? advance[ch.unicode()] : advance['W'];
        if (estimate <= rect.width() * 0.97)
            return 0;
        const double width = QFontMetricsF(m_fonts[size_t(item.font)]).horizontalAdvance(text);
        return width > rect.width() ? width : 0;
    }

    double m_top;
    double m_height;
    int m_rows;
    int m_perPage = 1;
    std::vector<Item> m_items;
    std::vector<QFont> m_fonts;
    std::vector<std::array<double, 256>> m_advances;
    std::vector<int> m_fieldColumns;
    std::vector<int> m_slotColumns;
};

// The floor's row from a row of data as the report's source gives it.
void floorRow(const QVariantList &values, const FloorSheets &floor, FloorSheets::Row &row)
{
    const std::vector<int> &fields = floor.fieldColumns();
    row.texts.resize(fields.size());
    for (size_t f = 0; f < fields.size(); ++f)
        row.texts[f] = values.at(fields[f]).toString();
    row.empty = 0;
    const std::vector<int> &numbers = floor.slotColumns();
    for (size_t i = 0; i < numbers.size(); ++i)
        if (values.at(numbers[i]).toLongLong() <= 0)
            row.empty |= 1u << i;
}

// True when the floor draws sheet page exactly as the renderer does: both
// painted on images at 150 dpi and compared pixel by pixel.
bool sameSheet(const report::Design &design, const report::RowSource &rows, const FloorSheets &floor,
               const FloorSheets::RowOf &rowOf, int page)
{
    const QSize size = QPageSize(QPageSize::A4).sizePixels(150);
    auto paint = [&](const std::function<void(QPainter &)> &draw) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.scale(150.0 / report::kTwipsPerInch, 150.0 / report::kTwipsPerInch);
        draw(painter);
        return image;
    };
    const report::Renderer renderer(design, rows);
    const report::PagePlan plan = renderer.plan(report::a4Twips());
    const QImage exported = paint([&](QPainter &painter) {
        renderer.paintPage(painter, plan, page, renderer.pageRows(plan, page));
    });
    FloorSheets::Row row;
    const QImage drawn = paint([&](QPainter &painter) { floor.drawSheet(painter, page, rowOf, row); });
    return exported == drawn;
}

void drawFloor(benchmark::State &state, const report::Design &design, const report::RowSource &rows,
               const FloorSheets &floor, const FloorSheets::RowOf &rowOf, const QString &name)
{
    // The first and the last sheet, before anything is timed.
    for (const int page : {0, floor.pageCount() - 1})
        if (!sameSheet(design, rows, floor, rowOf, page)) {
            state.SkipWithError("the floor does not draw the sheets the export draws");
            return;
        }
    const QString pdf = g_folder->filePath(QStringLiteral("floor.pdf"));
    FloorSheets::Row row;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        db::clearVectorState();
        QPdfWriter writer(pdf);
        writer.setResolution(report::kTwipsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int page = 0; page < floor.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            floor.drawSheet(painter, page, rowOf, row);
        }
        painter.end();
        g_seconds[name] = clock.nsecsElapsed() / 1e9;
    }
    state.counters["pages"] = floor.pageCount();
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
    state.counters["peak_MB"] = peakMB();
    QFile::remove(pdf);
}

// 10,000 vouchers: every row's texts made before drawing, as the rows are
// held in memory.
void BM_BareQPainterFloor_Plain10_10000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const db::Connection::Result data = voucherRows(10000, 2);
    const report::ResultRows rows(data);
    const FloorSheets floor(*design, data.columns, int(data.rows.size()));
    std::vector<FloorSheets::Row> all(size_t(data.rows.size()));
    for (int r = 0; r < data.rows.size(); ++r)
        floorRow(data.rows.at(r), floor, all[size_t(r)]);
    resetPeak();
    drawFloor(
        state, *design, rows, floor,
        [&](int r, FloorSheets::Row &) -> const FloorSheets::Row & { return all[size_t(r)]; },
        QStringLiteral("Plain10_10000 floor"));
}

// 1,000,000 vouchers: each row made when it is drawn, as the report's
// source makes it.
void BM_BareQPainterFloor_Plain10_1000000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const int vouchers = 1000000;
    const GeneratedVoucherRows rows(vouchers, 2);
    const FloorSheets floor(*design, voucherColumns(2), voucherRowCount(vouchers, 2));
    resetPeak();
    drawFloor(state, *design, rows, floor,
              [&](int r, FloorSheets::Row &row) -> const FloorSheets::Row & {
                  floorRow(voucherRow(r, vouchers, 2), floor, row);
                  return row;
              },
              QStringLiteral("Plain10_1000000 floor"));
}

} // namespace

BENCHMARK(BM_BareQPainterFloor_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPdf_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPdf_Plain52_52000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Preview_FirstSheet_Plain10_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Preview_PageToLast_Plain10_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_BareQPainterFloor_Plain10_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPdf_Plain10_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Job_PrintAll_Plain10_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Job_ExportPdf_Plain10_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    app::setAppFolder(folder.path());
    app::loadFonts();
    // The MTN logo, as the application folder's tools folder holds it.
    QDir(folder.path()).mkpath(QStringLiteral("tools"));
    QImage logo(160, 156, QImage::Format_RGB32);
    logo.fill(QColor(255, 204, 0));
    logo.save(folder.filePath(QStringLiteral("tools/mtnS.jpg")), "JPG");
    // A few sheets of each design to PDF first, untimed, so that neither a
    // floor nor an export pays for the process's first PDF and fonts.
    for (const char *paper : {"Plain Paper (10/page)", "Plain Paper (52/page)"}) {
        const auto design = preparedDesign(QString::fromLatin1(paper));
        report::exportPdf(*design, report::ResultRows(voucherRows(100, design->slotColumns.size() > 2 ? 4 : 2)),
                          folder.filePath(QStringLiteral("warm-up.pdf")));
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char *name : {"Plain10_10000", "Plain10_1000000"}) {
        const auto exported = g_seconds.find(QString::fromLatin1(name));
        const auto floor = g_seconds.find(QString::fromLatin1(name) + QStringLiteral(" floor"));
        if (exported != g_seconds.end() && floor != g_seconds.end())
            std::printf("export to PDF, %s: %.2f x its floor (%.3f s against %.3f s)\n", name,
                        exported->second / floor->second, exported->second, floor->second);
    }
    return 0;
}
