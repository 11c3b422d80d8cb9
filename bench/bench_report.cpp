// Voucher sheets to PDF and on screen, beside a bare loop that draws the
// same items straight with QPainter, as the floor:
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
// Each runs once. Goals: each export within 1.2 times its floor; the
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
#include "VoucherReports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

QTemporaryDir *g_folder = nullptr;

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

void exportSheets(benchmark::State &state, const report::Design &design, const report::RowSource &rows)
{
    const QString pdf = g_folder->filePath(QStringLiteral("sheets.pdf"));
    resetPeak();
    for (auto _ : state) {
        const report::OutputStatus status = report::exportPdf(design, rows, pdf);
        if (!status.ok)
            state.SkipWithError(status.error.toUtf8().constData());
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
    exportSheets(state, *design, rows);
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
    exportSheets(state, *design, rows);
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

// The column of each visible text box of the design, in design order.
std::vector<int> fieldColumns(const report::Design &design, const QStringList &columns)
{
    std::vector<int> result;
    for (const auto &c : design.controls) {
        if (!c.visible || c.kind != report::ControlKind::TextBox)
            continue;
        int column = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).compare(c.field, Qt::CaseInsensitive) == 0)
                column = i;
        result.push_back(column);
    }
    return result;
}

// The floor: the same texts, lines and pictures at the same places, drawn
// with no design, binding or page plan in between. textsOf(r, texts) gives
// the field texts of row r in the design's order.
void drawFloor(benchmark::State &state, const report::Design &design, int rowCount, const QStringList &columns,
               const std::function<void(int, const std::vector<int> &, std::vector<QString> &)> &textsOf)
{
    struct Item {
        int kind; // 0 text, 1 line, 2 image
        QRectF rect;
        int font;
        QString text;
    };
    std::vector<QFont> fonts;
    std::vector<Item> band;   // per band: labels and lines
    std::vector<Item> fields; // per band: text boxes
    const std::vector<int> columnOf = fieldColumns(design, columns);
    const QImage *logo = nullptr;
    for (const auto &c : design.controls) {
        if (!c.visible)
            continue;
        const QRectF rect = QRectF(c.rect).translated(design.margins.left(), 0);
        if (c.kind == report::ControlKind::Line) {
            band.push_back({1, rect, -1, QString()});
        } else if (c.kind == report::ControlKind::Image) {
            logo = &c.picture;
            band.push_back({2, rect, -1, QString()});
        } else {
            fonts.push_back(report::twipFont(c.font));
            Item item{0, rect, int(fonts.size() - 1), c.caption};
            if (c.kind == report::ControlKind::Label) {
                if (!c.caption.isEmpty())
                    band.push_back(item);
            } else {
                fields.push_back(item);
            }
        }
    }
    const QString pdf = g_folder->filePath(QStringLiteral("floor.pdf"));
    const int perPage = report::PagePlan::compute(rowCount, design, report::a4Twips()).bandsPerPage();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    std::vector<QString> texts;
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 15.0, Qt::SolidLine, Qt::FlatCap));
        for (int r = 0; r < rowCount; ++r) {
            if (r > 0 && r % perPage == 0)
                writer.newPage();
            const double top = design.margins.top() + (r % perPage) * design.sectionHeight;
            for (const Item &item : band) {
                const QRectF rect = item.rect.translated(0, top);
                if (item.kind == 1)
                    painter.drawLine(QLineF(rect.topLeft(), rect.topLeft() + QPointF(rect.width(), rect.height())));
                else if (item.kind == 2)
                    painter.drawImage(rect, *logo);
                else {
                    painter.setFont(fonts[size_t(item.font)]);
                    painter.drawText(rect, flags, item.text);
                }
            }
            textsOf(r, columnOf, texts);
            for (size_t f = 0; f < fields.size(); ++f) {
                painter.setFont(fonts[size_t(fields[f].font)]);
                painter.drawText(fields[f].rect.translated(0, top), flags, texts[f]);
            }
        }
    }
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
    state.counters["peak_MB"] = peakMB();
    QFile::remove(pdf);
}

// 10,000 vouchers: every field's text made before drawing, as the rows are
// held in memory.
void BM_BareQPainterFloor_Plain10_10000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const db::Connection::Result rows = voucherRows(10000, 2);
    // Every field's text, made before drawing.
    std::vector<QString> all;
    const std::vector<int> columns = fieldColumns(*design, rows.columns);
    for (const auto &row : rows.rows)
        for (int column : columns)
            all.push_back(row.at(column).toString());
    resetPeak();
    drawFloor(state, *design, int(rows.rows.size()), rows.columns,
              [&](int r, const std::vector<int> &, std::vector<QString> &texts) {
                  const size_t n = columns.size();
                  texts.assign(all.begin() + long(r * n), all.begin() + long((r + 1) * n));
              });
}

// 1,000,000 vouchers: each row made when it is drawn, as the report's
// source makes it.
void BM_BareQPainterFloor_Plain10_1000000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const int vouchers = 1000000;
    resetPeak();
    drawFloor(state, *design, voucherRowCount(vouchers, 2), voucherColumns(2),
              [&](int r, const std::vector<int> &fieldColumns, std::vector<QString> &texts) {
                  const QVariantList row = voucherRow(r, vouchers, 2);
                  texts.resize(fieldColumns.size());
                  for (size_t f = 0; f < fieldColumns.size(); ++f)
                      texts[f] = row.at(fieldColumns[f]).toString();
              });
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

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
