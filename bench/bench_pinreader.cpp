// Reading speed of PIN text files: a 1,000,000-record file read line by line
// (AIRTEL, CR LF and LF-only line ends) and item by item (MTN), with the
// record rules applied to every record, no database involved.
#include "PinFileReader.h"
#include "PinRecords.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kRecords = 1000000;

// Set by main before any benchmark runs; writeFile dereferences it, so the benchmarks must never
// run before main has set it.
QTemporaryDir *g_dir = nullptr;

// Record i=1 is "7000000000000001,100000000001,0000100" for AIRTEL, or for MTN the digits
// 1000000000000001 and 50000000000000001 followed by "000000100ZZ" with no separator, each ended
// by end.
QString writeFile(const QString &name, bool mtn, const QByteArray &end)
{
    const QString file = g_dir->filePath(name);
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray chunk;
    for (qint64 i = 1; i <= kRecords; ++i) {
        if (mtn)
            chunk += QByteArray::number(1000000000000000LL + i) + QByteArray::number(50000000000000000LL + i)
                     + "000000100ZZ" + end;
        else
            chunk += QByteArray::number(7000000000000000LL + i) + ',' + QByteArray::number(100000000000LL + i)
                     + ",0000100" + end;
        // Writing in chunks of just over 1 MiB keeps memory flat instead of holding the whole
        // file.
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    // The last chunk can be any size up to 1 MiB, and it may be empty.
    out.write(chunk);
    return file;
}

void readAll(benchmark::State &state, const QString &file, const QString &code)
{
    const bool items = loading::readsItems(code);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new reader for each iteration, so every pass reads the file from its start.
        loading::PinFileReader reader;
        reader.open(file, nullptr);
        qint64 accepted = 0;
        while (!reader.atEnd()) {
            const QString raw = items ? reader.readItem() : reader.readLine();
            if (loading::parsePinRecord(loading::Variant::AllDigits, code, loading::Pass::All, raw))
                ++accepted;
        }
        // A reader that drops or misreads records fails here rather than looking fast.
        if (accepted != kRecords)
            state.SkipWithError("not every record was accepted");
        // Added once per iteration, so the bytes reported match the iterations run.
        bytes += QFile(file).size();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(bytes);
}

void BM_ReadAirtelCrLf(benchmark::State &state)
{
    // The static makes each file be written only on the first call, outside the timed loop, even
    // with three repetitions.
    static const QString file = writeFile(QStringLiteral("crlf.txt"), false, "\r\n");
    readAll(state, file, QStringLiteral("AIRTEL"));
}
BENCHMARK(BM_ReadAirtelCrLf)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ReadAirtelLf(benchmark::State &state)
{
    static const QString file = writeFile(QStringLiteral("lf.txt"), false, "\n");
    readAll(state, file, QStringLiteral("AIRTEL"));
}
BENCHMARK(BM_ReadAirtelLf)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ReadMtnItems(benchmark::State &state)
{
    static const QString file = writeFile(QStringLiteral("mtn.txt"), true, "\r\n");
    readAll(state, file, QStringLiteral("MTN"));
}
BENCHMARK(BM_ReadMtnItems)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // The directory and its files are removed when main returns, after Shutdown.
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
