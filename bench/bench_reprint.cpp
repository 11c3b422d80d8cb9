// From "Print" to the preview on screen, through the windows and the real
// output dialog: the first print of a 10,000-voucher batch on
// "Plain Paper (10/page)" (PRINT ALL in the print window) and the re-print
// of the same batch once printed (RE-PRINT ALL in the re-print window).
// Each run starts from a copy of the same database.
//
//   build/bench/bench_reprint --benchmark_repetitions=5
//
// Goal: the re-print's median within 1.5 times the first print's.
#include "AppDb.h"
#include "BenchVouchers.h"
#include "Form3.h"
#include "Fonts.h"
#include "FrmOut.h"
#include "Provision.h"
#include "RPrint.h"
#include "ReportPreview.h"
#include "Services.h"
#include "Session.h"
#include "VoucherLedger.h"
#include "gxbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kVouchers = 10000;
const QString kPaper = QStringLiteral("Plain Paper (10/page)");
QTemporaryDir *g_folder = nullptr;

QString templatePath(const char *name)
{
    return g_folder->filePath(QString::fromLatin1(name));
}

// Messages are answered at once: the print window's recount after the job
// says that all vouchers are printed.
class QuietMessages : public svc::MessageService {
public:
    svc::Answer show(const QString &, svc::Icon, svc::Buttons, const QString &) override { return svc::Answer::Ok; }
};

// Puts a copy of a prepared database in place of the program's.
void restore(const char *name)
{
    app::AppConnection()->close();
    QFile::remove(app::databasePath());
    if (!QFile::copy(templatePath(name), app::databasePath()))
        std::abort();
}

void tick(QCheckBox *box)
{
    if (!box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

// Shows a job window, lets its activation count, chooses 10/page and the
// all box.
void prepareWindow(QDialog &window)
{
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    auto *heading = window.findChild<QLabel *>(QStringLiteral("Label8"));
    (void)QTest::qWaitFor([&] { return heading->text().trimmed().size() > 18; });
    auto *paper = window.findChild<QComboBox *>(QStringLiteral("Combo2"));
    paper->setFocus(Qt::MouseFocusReason);
    paper->setCurrentIndex(paper->findText(kPaper));
    tick(window.findChild<QCheckBox *>(QStringLiteral("Check1")));
}

// Milliseconds from the "Print" click to the preview on screen; the preview
// and the output dialog are then closed.
double printToPreview(QDialog &window)
{
    QElapsedTimer clock;
    double elapsed = -1;
    QTimer::singleShot(0, [&] {
        printing::FrmOut *dialog = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<printing::FrmOut *>(QApplication::activeModalWidget())); }))
            return;
        dialog->findChild<QRadioButton *>(QStringLiteral("Option1"))->setChecked(true);
        QTimer::singleShot(0, [&] {
            report::PreviewDialog *preview = nullptr;
            if (!QTest::qWaitFor([&] {
                    return (preview = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget()));
                }))
                return;
            (void)QTest::qWaitForWindowExposed(preview);
            QCoreApplication::processEvents();
            elapsed = clock.nsecsElapsed() / 1e6;
            preview->reject();
        });
        QTest::mouseClick(dialog->findChild<gxbutton *>(QStringLiteral("gxbutton1")), Qt::LeftButton);
    });
    clock.start();
    QTest::mouseClick(window.findChild<gxbutton *>(QStringLiteral("gxbutton1")), Qt::LeftButton);
    return elapsed;
}

// Unloads window W's default instance and destroys it at once.
template <class W>
void unloadNow()
{
    W::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs window W's job on a fresh copy of the database each iteration.
template <class W>
void jobToPreview(benchmark::State &state, const char *database)
{
    for (auto _ : state) {
        restore(database);
        unloadNow<W>();
        W &window = W::instance();
        window.setNetwork(QStringLiteral("MTN"));
        prepareWindow(window);
        const double ms = printToPreview(window);
        if (ms < 0)
            state.SkipWithError("the preview did not open");
        state.SetIterationTime(ms / 1000);
        unloadNow<W>();
    }
}

void BM_FirstPrintToPreview_Plain10_10000(benchmark::State &state)
{
    jobToPreview<Form3>(state, "fresh.kemb");
}

void BM_ReprintToPreview_Plain10_10000(benchmark::State &state)
{
    jobToPreview<RPrint>(state, "printed.kemb");
}

} // namespace

BENCHMARK(BM_FirstPrintToPreview_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ReprintToPreview_Plain10_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    app::setAppFolder(folder.path());
    app::loadFonts();
    app::CurrentUserName() = QStringLiteral("PELNO");
    QuietMessages messages;
    svc::setMessages(&messages);
    QDir(folder.path()).mkpath(QStringLiteral("tools"));
    QImage logo(160, 156, QImage::Format_RGB32);
    logo.fill(QColor(255, 204, 0));
    logo.save(folder.filePath(QStringLiteral("tools/mtnS.jpg")), "JPG");

    // The two starting points: the batch as loaded, and the batch printed.
    provision::createDatabase(templatePath("fresh.kemb"), app::databasePassword(), true);
    {
        db::Connection connection;
        connection.open(templatePath("fresh.kemb"), app::databasePassword());
        bench_vouchers::fillBatch(connection, QStringLiteral("MTN"), QStringLiteral("B7"), kVouchers);
    }
    QFile::copy(templatePath("fresh.kemb"), templatePath("printed.kemb"));
    {
        db::Connection connection;
        connection.open(templatePath("printed.kemb"), app::databasePassword());
        ledger::VoucherSet all;
        QVector<qint64> numbers;
        for (qint64 n = 1; n <= kVouchers; ++n)
            numbers << n;
        all.add(QStringLiteral("MTN"), QStringLiteral("B7"), numbers);
        ledger::markPrinted(connection, all, QStringLiteral("PELNO"));
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    svc::setMessages(nullptr);
    return 0;
}
