// Child process of the killed-output test: prepares a print job of every
// unprinted voucher of a network and runs the output dialog to the printer,
// and dies (SIGKILL) when the printer is asked for, after the marks and
// before any sheet went out. With "end" it exports the sheets to a PDF
// instead, writes a small change and then ends the process at once, as the
// program's shut-down does.
//   printing_marks_child <application folder> <network> [end <pdf file>]
#include "AppDb.h"
#include "FrmOut.h"
#include "PrintVouchers.h"
#include "ReportPreview.h"
#include "Services.h"
#include "Session.h"
#include "VoucherJob.h"

#include <QApplication>
#include <QRadioButton>

#include <csignal>

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const bool end = argc == 5 && QByteArray(argv[3]) == "end";
    if (argc != 3 && !end)
        return 2;
    app::setAppFolder(QString::fromLocal8Bit(argv[1]));
    if (!app::OpenConnection())
        return 3;
    app::CurrentUserName() = QStringLiteral("Kid");
    printing::VoucherJob job;
    job.paperType = QStringLiteral("Plain Paper (10/page)");
    job.network = QString::fromLocal8Bit(argv[2]);
    job.printMode = printing::kModeAll;
    job.caption = job.network + QStringLiteral(" Vouchers");
    job.selection = ledger::selectUnused(*app::AppConnection(), ledger::Table::LoadedPin, job.network);
    QString error;
    auto report = printing::PrepareJob(job, &error);
    if (!report)
        return 4;
    printing::FrmOut dialog(std::move(report));
    if (end) {
        const QString pdf = QString::fromLocal8Bit(argv[4]);
        report::setSaveFileNameHook([pdf](QWidget *, const QString &) { return pdf; });
        dialog.findChild<QRadioButton *>(QStringLiteral("Option4"))->setChecked(true);
        dialog.ProceedOutput();
        // A small commit after the output, as the program makes many.
        app::AppConnection()->execute(QStringLiteral("UPDATE institution SET clocation = 'Ended'"));
        svc::process().endNow(0);
    }
    report::setPrintDialogHook([](QPrinter &, QWidget *) -> bool {
        std::raise(SIGKILL);
        return false;
    });
    dialog.findChild<QRadioButton *>(QStringLiteral("Option2"))->setChecked(true);
    dialog.ProceedOutput();
    return 5; // never reached: the printer is asked for after the marks
}
