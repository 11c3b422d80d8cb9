// Bulk PIN extraction speed: 100,000-record bulk files converted into the
// work file (comma- and tab-separated), 100,000 records extracted from a
// work file in each network's format, and the two together as one "Direct"
// extraction, the case that must stay under a second.
#include "AppDb.h"
#include "BulkConversion.h"
#include "BulkFiles.h"
#include "ExtractionPass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The record count of every bulk file, checked against each pass's written count and used for
// items processed.
constexpr int kRecords = 100000;
// A fixed day for every pass and conversion, so each run sees the same date.
const QDate kToday(2026, 12, 10);

// One temporary directory holding an application folder and an extract folder, plus the bulk files
// and the work file built once in memory for all runs.
struct Workplace {
    QTemporaryDir dir;
    QString app = dir.filePath(QStringLiteral("app"));
    QString drive = dir.filePath(QStringLiteral("home"));
    QByteArray csv;
    QByteArray txt;
    QByteArray workFile; // the comma conversion of csv

    Workplace()
    {
        QDir().mkpath(app);
        QDir().mkpath(drive);
        // The same vouchers feed both formats, so the comma and tab conversions handle identical
        // records.
        const auto vouchers = bulkfiles::vouchers(kRecords, 17);
        csv = bulkfiles::csvFile("MTN", "100.00", vouchers);
        txt = bulkfiles::txtFile("MTN", "100.00", vouchers);
        const QString bulk = writeBulk(csv);
        extract::ConversionRequest r = conversion(extract::Separator::Comma, bulk, 0);
        // The conversion runs once here, untimed, only to capture the work file's content;
        // removing the file afterwards leaves the folder as a run expects to find it.
        extract::convertBulkFile(r);
        QFile in(work());
        in.open(QIODevice::ReadOnly);
        workFile = in.readAll();
        QFile::remove(work());
    }
    // The work file a conversion writes and a pass reads, and the records file a pass writes, both
    // inside the application folder.
    QString work() const { return app + QStringLiteral("/aPins.txt"); }
    QString records() const { return app + QStringLiteral("/mPins.txt"); }
    QString writeBulk(const QByteArray &content) const
    {
        // The bulk file sits at the directory's root, outside the folders clear() empties, and is
        // truncated on each write.
        const QString path = dir.filePath(QStringLiteral("bulk.dat"));
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(content);
        return path;
    }
    void writeWork() const
    {
        QFile out(work());
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(workFile);
    }
    // A fresh application folder and extract folder for the next run.
    void clear() const
    {
        // Removes whatever the last run left, such as the archive a conversion writes into the
        // application folder.
        QDir(app).removeRecursively();
        QDir().mkpath(app);
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
    }
    extract::ConversionRequest conversion(extract::Separator separator, const QString &bulk, int run) const
    {
        extract::ConversionRequest r;
        r.separator = separator;
        r.bulkFile = r.movedFile = bulk;
        r.businessName = QStringLiteral("Bench");
        r.workFile = work();
        r.archiveFolder = app;
        // Midnight of kToday plus run seconds: run 0 gives 00:00:00, run 3 gives 00:00:03, so
        // successive conversions carry distinct times.
        r.when = QDateTime(kToday, QTime(0, 0, 0)).addSecs(run);
        return r;
    }
    extract::PassRequest pass(extract::Format format) const
    {
        extract::PassRequest r;
        r.format = format;
        r.denomination = QStringLiteral("100");
        // Asks for every record in the work file, so a full pass writes exactly kRecords.
        r.quantity = QString::number(kRecords);
        r.businessName = QStringLiteral("Bench");
        r.startText = QStringLiteral("0");
        r.driveRoot = drive;
        r.today = kToday;
        return r;
    }
};

// Set in main before any benchmark runs; every benchmark dereferences it.
Workplace *g_place = nullptr;

void BM_ConvertBulkFile(benchmark::State &state)
{
    // Argument 0 selects the comma file, argument 1 the tab file.
    const bool comma = state.range(0) == 0;
    int run = 0;
    for (auto _ : state) {
        // Clearing and writing the bulk file happen with the timer paused, so only the conversion
        // is timed.
        state.PauseTiming();
        g_place->clear();
        const QString bulk = g_place->writeBulk(comma ? g_place->csv : g_place->txt);
        state.ResumeTiming();
        const auto result = extract::convertBulkFile(
            g_place->conversion(comma ? extract::Separator::Comma : extract::Separator::Tab, bulk, run++));
        // A failed conversion carries a refusal, whose text becomes the error.
        if (!result)
            state.SkipWithError(result.refusal->text.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetLabel(comma ? "comma-separated" : "tab-separated");
}
BENCHMARK(BM_ConvertBulkFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExtractFromWorkFile(benchmark::State &state)
{
    // DenseRange runs every format from Mtn through NineMobile.
    const auto format = extract::Format(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        g_place->clear();
        // clear() deleted the application folder, so the work file is written again from memory.
        g_place->writeWork();
        state.ResumeTiming();
        const auto result = extract::extractFromWorkFile(g_place->pass(format), g_place->work(), g_place->records());
        // A short count counts as a failure too, even when the pass itself succeeds.
        if (!result || result.written != kRecords)
            state.SkipWithError("the pass did not deliver every record");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetLabel(extract::formatName(format).toStdString());
}
BENCHMARK(BM_ExtractFromWorkFile)
    ->DenseRange(int(extract::Format::Mtn), int(extract::Format::NineMobile))
    ->Unit(benchmark::kMillisecond);

// Convert and extract in one: what the one-second goal measures.
void BM_ConvertAndExtract(benchmark::State &state)
{
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_place->clear();
        const QString bulk = g_place->writeBulk(g_place->csv);
        state.ResumeTiming();
        // Conversion and extraction in one call, timed together.
        const auto result = extract::extractFresh(g_place->conversion(extract::Separator::Comma, bulk, run++),
                                                  g_place->pass(extract::Format::Mtn), g_place->records());
        if (!result || result.written != kRecords)
            state.SkipWithError("the pass did not deliver every record");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ConvertAndExtract)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built before any benchmark runs, so preparing the bulk files and the work file stays out of
    // every timing.
    Workplace place;
    g_place = &place;
    app::setAppFolder(place.app);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
