// Voucher sheets to PDF: 10,000 vouchers on "Plain Paper (10/page)" (1,000
// sheets) and 52,000 on "Plain Paper (52/page)", beside a bare loop that
// draws the same items straight with QPainter, as the floor.
//
//   build/bench/bench_report --benchmark_repetitions=5
//
// Goals: the 10/page export's median under 2.5 s and within 1.5 times the
// floor; peak memory (peak_rss_MB) under 300 MB. The preview of the same
// job is measured last but one, as it holds every sheet's drawing.
#include "AppDb.h"
#include "Fonts.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "VoucherReports.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir *g_folder = nullptr;

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Rows of a voucher table as a print job reads them: every column of the
// table, slots filled in turn.
report::DataSource voucherRows(int vouchers, int slotCount)
{
    report::DataSource data;
    data.columns = {QStringLiteral("tnetwork"), QStringLiteral("indexrt"), QStringLiteral("lstatus"),
                    QStringLiteral("printedby"), QStringLiteral("printedby1"), QStringLiteral("RPrintedby")};
    const QStringList slotColumns = {QStringLiteral("indexno"), QStringLiteral("RPin"),  QStringLiteral("serial"),
                                     QStringLiteral("ldate"),   QStringLiteral("ltime"), QStringLiteral("denom"),
                                     QStringLiteral("loadby"),  QStringLiteral("counta"), QStringLiteral("pstatus")};
    for (int s = 0; s < slotCount; ++s)
        for (const QString &c : slotColumns)
            data.columns << c + (s == 0 ? QString() : QString::number(s));
    const QString date = QStringLiteral("12/12/2026");
    const QString time = QStringLiteral("02:05:09 PM");
    for (int first = 1; first <= vouchers; first += slotCount) {
        QVariantList row = {QStringLiteral("MTN"), QStringLiteral("B7"), QStringLiteral("Latest"),
                            QStringLiteral("Nil"), QVariant(), QStringLiteral("Nil")};
        for (int s = 0; s < slotCount; ++s) {
            const int n = first + s;
            if (n > vouchers) {
                row << QVariant() << QStringLiteral(" ") << QStringLiteral(" ") << QVariant() << QVariant()
                    << QVariant() << QVariant() << 0 << QVariant();
                continue;
            }
            row << QStringLiteral("B7-%1").arg(n)
                << QStringLiteral("%1-%2-%3-%4").arg(1000 + n % 9000).arg(2000 + n % 7000).arg(3000 + n % 5000)
                       .arg(40000 + n % 50000)
                << QStringLiteral("%1").arg(800000000 + n) << date << time << QStringLiteral("100")
                << QStringLiteral("Ada") << n << QStringLiteral("Unused");
        }
        data.rows.append(row);
    }
    return data;
}

std::unique_ptr<report::Design> preparedDesign(const QString &paperType)
{
    QString error;
    auto design = printing::PrepareVoucherReport(paperType, false, QStringLiteral("Pelno Ventures"),
                                                 QStringLiteral("Ikeja"), &error);
    printing::FillNetworkTexts(*design, QStringLiteral("MTN"), false);
    design->caption = QStringLiteral("MTN Vouchers @ N100.00 - 10000 units.");
    return design;
}

void exportSheets(benchmark::State &state, const QString &paperType, int vouchers, int slotCount)
{
    const auto design = preparedDesign(paperType);
    const report::DataSource rows = voucherRows(vouchers, slotCount);
    const QString pdf = g_folder->filePath(QStringLiteral("sheets.pdf"));
    for (auto _ : state) {
        QString error;
        if (!report::exportPdf(*design, rows, pdf, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = std::ceil(double(rows.rows.size()) /
                                        report::PagePlan::compute(1000, *design, report::a4Twips()).bandsOn(0));
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
    state.counters["peak_rss_MB"] = peakRssMB();
}

void BM_ExportPdf_Plain10_10000(benchmark::State &state)
{
    exportSheets(state, QStringLiteral("Plain Paper (10/page)"), 10000, 2);
}

void BM_ExportPdf_Plain52_52000(benchmark::State &state)
{
    exportSheets(state, QStringLiteral("Plain Paper (52/page)"), 52000, 4);
}

// The preview of the same job: every sheet drawn for the screen.
void BM_Preview_Plain10_10000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const report::DataSource rows = voucherRows(10000, 2);
    for (auto _ : state) {
        report::PreviewDialog preview(*design, rows);
        preview.show();
        while (preview.previewWidget()->pageCount() < 1000)
            QCoreApplication::processEvents();
    }
    state.counters["peak_rss_MB"] = peakRssMB();
}

// The floor: the same texts, lines and pictures at the same places, drawn
// from a ready list with no design, binding or page plan in between.
void BM_BareQPainterFloor_Plain10_10000(benchmark::State &state)
{
    const auto design = preparedDesign(QStringLiteral("Plain Paper (10/page)"));
    const report::DataSource rows = voucherRows(10000, 2);
    struct Item {
        int kind; // 0 text, 1 line, 2 image
        QRectF rect;
        int font;
        QString text;
    };
    std::vector<QFont> fonts;
    std::vector<Item> band;  // per band: labels and lines
    std::vector<std::pair<Item, int>> fields; // per band: text boxes and their column
    const QImage *logo = nullptr;
    for (const auto &c : design->controls) {
        if (!c.visible)
            continue;
        const QRectF rect = QRectF(c.rect).translated(design->margins.left(), 0);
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
                int column = -1;
                for (int i = 0; i < rows.columns.size(); ++i)
                    if (rows.columns.at(i).compare(c.field, Qt::CaseInsensitive) == 0)
                        column = i;
                fields.push_back({item, column});
            }
        }
    }
    // Every field's text, made before drawing.
    std::vector<QString> texts;
    for (const auto &row : rows.rows)
        for (const auto &f : fields)
            texts.push_back(row.at(f.second).toString());
    const QString pdf = g_folder->filePath(QStringLiteral("floor.pdf"));
    const int perPage = 5;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 15.0, Qt::SolidLine, Qt::FlatCap));
        size_t next = 0;
        for (int r = 0; r < rows.rows.size(); ++r) {
            if (r > 0 && r % perPage == 0)
                writer.newPage();
            const double top = 10 + (r % perPage) * design->sectionHeight;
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
            for (const auto &f : fields) {
                painter.setFont(fonts[size_t(f.first.font)]);
                painter.drawText(f.first.rect.translated(0, top), flags, texts[next++]);
            }
        }
    }
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
    state.counters["peak_rss_MB"] = peakRssMB();
}

} // namespace

BENCHMARK(BM_BareQPainterFloor_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPdf_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Preview_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPdf_Plain52_52000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
