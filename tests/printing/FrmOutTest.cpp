// The output dialog: its design values, the preview it opens, and the
// printed marks written when the preview closes.
#include "AppDb.h"
#include "Fonts.h"
#include "FrmOut.h"
#include "PreparedReport.h"
#include "PrintMarks.h"
#include "ReportPreview.h"
#include "Session.h"
#include "TestSupport.h"
#include "VoucherLedger.h"
#include "VoucherSheetsFixture.h"
#include "WindowHelpers.h"
#include "gxbutton.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;
using namespace sheets_fixture;

namespace {

// Every string in the tests goes through this helper, so quoted user names and batch ids reach the
// code as QStrings built from UTF-8 bytes.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// The status and printer of voucher n of a batch in a table, read from its
// slot; the printer is "-" in the slots that have no printer column.
struct Mark {
    // The status column read as text. It is "missing" when no slot of the table holds the voucher,
    // so it never equals "Printed" or "Unused" by accident.
    QString status;
    // The printer's name, or the literal '-' selected for slots without a printer column, or empty
    // when the voucher was not found.
    QString by;
};

// Each test gets its own fake services and temporary folder. Members are constructed before SetUp
// runs, so the folder already exists when logos are written into it and the connection is opened.
class OutputDialog : public ::testing::Test {
protected:
    // Sets the current user to Ada, the name the marks tests expect in the printer columns.
    void SetUp() override
    {
        app::loadFonts();
        writeLogos(folder);
        app::OpenConnection();
        app::CurrentUserName() = q("Ada");
    }
    // Both report hooks are set through free functions, and several tests install lambdas that
    // capture their locals by reference. Clearing the hooks here keeps a finished test's lambda
    // from answering the next test's dialogs.
    void TearDown() override
    {
        app::CurrentUserName().clear();
        report::setSaveFileNameHook(nullptr);
        report::setPrintDialogHook(nullptr);
    }

    // A failure uses EXPECT rather than ASSERT, so it is recorded with the error text and the null
    // pointer is still returned to the caller.
    std::unique_ptr<printing::PreparedReport> prepare(const printing::VoucherJob &job)
    {
        QString error;
        auto report = printing::PrepareJob(job, &error);
        EXPECT_TRUE(report) << error.toStdString();
        return report;
    }

    // Tries each slot of the table in turn and returns the first row whose counter column for that
    // slot equals n. Example: in LoadedPin rows (1,2) and (3,4), voucher 4 misses in slot 0
    // (counta) and is found at s=1 through counta1.
    Mark mark(const QString &table, const QString &batch, int n) const
    {
        // The number of voucher columns per row of this table, as the ledger defines it.
        const int slotCount = ledger::slotsOf(ledger::tableNamed(table));
        for (int s = 0; s < slotCount; ++s) {
            // Slot 0's columns have no suffix; slot s uses s as its suffix, for example pstatus2
            // and counta2 when s is 2.
            const QString k = s == 0 ? QString() : QString::number(s);
            const QString column = QStringLiteral("pstatus%1").arg(k);
            // Only the first two slots have a printer column.
            const QString by = s < 2 ? QStringLiteral("printedby%1").arg(k) : QStringLiteral("'-'");
            // Table and column names are spliced into the SQL text, while the batch and voucher
            // number are bound as parameters. A batch id such as B'1 is therefore matched
            // literally.
            auto result = folder.connect()->query(
                QStringLiteral("SELECT %1, %2 FROM %3 WHERE indexrt=? AND counta%4=?").arg(column, by, table, k),
                {batch, n});
            // Only the first matching slot is reported; later slots are not queried once one row
            // is found.
            if (!result.rows.isEmpty())
                return {result.rows.at(0).at(0).toString(), result.rows.at(0).at(1).toString()};
        }
        return {q("missing"), QString()};
    }

    // How many vouchers of a table carry "Printed" in any slot.
    int printedCount() const
    {
        // LoadedPin is counted per slot, so a row with both slots printed counts twice. The other
        // two tables are counted once per row if any slot is printed. The tests only compare the
        // sum with zero.
        auto c = folder.connect();
        int n = 0;
        for (const char *sql :
             {"SELECT count(*) FROM LoadedPin WHERE pstatus='Printed'",
              "SELECT count(*) FROM LoadedPin WHERE pstatus1='Printed'",
              "SELECT count(*) FROM LoadedPin_Suppl WHERE pstatus='Printed' OR pstatus1='Printed' OR pstatus2='Printed'",
              "SELECT count(*) FROM LoadedPin_Suppl_2 WHERE pstatus='Printed' OR pstatus1='Printed' OR "
              "pstatus2='Printed' OR pstatus3='Printed'"})
            n += c->scalar(QString::fromLatin1(sql)).toInt();
        return n;
    }

    // Closes the preview once its first sheet is on screen, optionally
    // after doing something in it.
    static void closePreviewWhenShown(std::function<void(report::PreviewDialog *)> inside = {})
    {
        // A zero-delay timer fires on the next turn of the event loop. It therefore runs inside
        // the modal preview that the following call opens, and must be armed before that blocking
        // call.
        QTimer::singleShot(0, [inside] {
            // The cast gives null unless a preview is the active modal widget. In that case the
            // assertion only returns from this lambda.
            auto *preview = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            // Waits for the first sheet, so that the inside callback sees a painted preview and
            // the close comes after the vouchers were shown.
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview->sheetShown(); }));
            if (inside)
                inside(preview);
            // Rejecting closes the preview as the user's own close would; the tests expect this to
            // count as OutputResult::Closed.
            preview->reject();
        });
    }

    // Fake user-facing services; tests read services.messages to check what the user was told.
    FakeServices services;
    // The temporary application folder; connect() opens further connections to its database, apart
    // from the application's own.
    TempAppFolder folder;
};

} // namespace

TEST_F(OutputDialog, DesignValues)
{
    // Two vouchers are enough to prepare a report; these checks only read the dialog's layout and
    // captions.
    loadBatch(folder, q("MTN"), q("B1"), 1, 2);
    auto job = makeJob(folder, q("Plain Paper (10/page)"), q("MTN"));
    printing::FrmOut dialog(prepare(job));
    EXPECT_EQ(dialog.windowTitle(), q("Output Option"));
    EXPECT_EQ(dialog.size(), QSize(298, 160));
    auto *option1 = dialog.findChild<QRadioButton *>(q("Option1"));
    auto *option2 = dialog.findChild<QRadioButton *>(q("Option2"));
    auto *option4 = dialog.findChild<QRadioButton *>(q("Option4"));
    ASSERT_TRUE(option1 && option2 && option4);
    EXPECT_EQ(option1->text(), q("Print Preview"));
    EXPECT_TRUE(option1->isEnabled());
    // No option is chosen at first, which is why Proceed on its own does nothing in the next test.
    EXPECT_FALSE(option1->isChecked());
    // Option2 and Option4 exist but are disabled. Other tests still check them from code, which
    // works on a disabled radio button.
    EXPECT_FALSE(option2->isEnabled());
    EXPECT_FALSE(option4->isEnabled());
    EXPECT_EQ(dialog.findChild<gxbutton *>(q("gxbutton1"))->Caption(), q("&Proceed"));
    EXPECT_EQ(dialog.findChild<gxbutton *>(q("gxbutton2"))->Caption(), q("&Close"));
    EXPECT_TRUE(dialog.findChild<QLabel *>(q("Label1"))->text().isEmpty());

    // The same job with reprint set must put "reprint" in the label; the first dialog's label
    // stays empty.
    job.reprint = true;
    printing::FrmOut reprint(prepare(job));
    EXPECT_EQ(reprint.findChild<QLabel *>(q("Label1"))->text(), q("reprint"));
}

TEST_F(OutputDialog, ClosingWithNothingChosenMarksNothing)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 6);
    const auto job = makeJob(folder, q("Plain Paper (10/page)"), q("MTN"));
    // "&Proceed" with no option, "&Close", and the window's own close.
    for (int way = 0; way < 3; ++way) {
        // A fresh dialog for each way, so every attempt starts with no option chosen.
        printing::FrmOut dialog(prepare(job));
        dialog.show();
        if (way == 0)
            QTest::mouseClick(dialog.findChild<gxbutton *>(q("gxbutton1")), Qt::LeftButton);
        else if (way == 1)
            QTest::mouseClick(dialog.findChild<gxbutton *>(q("gxbutton2")), Qt::LeftButton);
        else
            dialog.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
        // None of the three ways counts as output, and together they leave no Printed slot and no
        // message.
        EXPECT_FALSE(dialog.marked());
    }
    EXPECT_EQ(printedCount(), 0);
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(OutputDialog, PreviewClosedMarksExactlyTheVouchersShown)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 5);
    // A batch on another network checks that marks stay within the job's network.
    loadBatch(folder, q("GLO"), q("G1"), 1, 4);
    // LoadedPin's load states are set to Older here, so any rewrite of lstatus by the marks would
    // show up below.
    folder.exec(q("UPDATE LoadedPin SET lstatus='Older'"));
    const auto job = makeJob(folder, q("Plain Paper (10/page)"), q("MTN"));
    printing::FrmOut dialog(prepare(job));
    dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
    // Five vouchers at ten per sheet fit on one sheet.
    closePreviewWhenShown([](report::PreviewDialog *preview) { EXPECT_EQ(preview->pageCount(), 1); });
    dialog.ProceedOutput();
    EXPECT_TRUE(dialog.marked());
    // Closing the preview without printing or exporting still marks the vouchers, because they
    // were shown.
    EXPECT_EQ(dialog.lastOutput(), report::OutputResult::Closed);

    // LoadedPin rows (1,2) (3,4) (5,-): every voucher, in its own slot.
    for (int n = 1; n <= 5; ++n) {
        const Mark m = mark(q("LoadedPin"), q("B1"), n);
        EXPECT_EQ(m.status, q("Printed")) << n;
        EXPECT_EQ(m.by, q("Ada")) << n;
    }
    // The same vouchers in every slot of the other two tables, the third and
    // fourth slots of their rows included.
    for (const char *table : {"LoadedPin_Suppl", "LoadedPin_Suppl_2"})
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(mark(q(table), q("B1"), n).status, q("Printed")) << table << " " << n;
    // Another network is untouched, and so are the load states.
    EXPECT_EQ(mark(q("LoadedPin"), q("G1"), 1).status, q("Unused"));
    // lstatus stays Older in LoadedPin and Latest in LoadedPin_Suppl: marking changes print
    // columns only.
    EXPECT_EQ(folder.scalar(q("SELECT count(*) FROM LoadedPin WHERE lstatus<>'Older'")).toInt(), 0);
    EXPECT_EQ(folder.scalar(q("SELECT count(*) FROM LoadedPin_Suppl WHERE lstatus<>'Latest'")).toInt(), 0);
}

TEST_F(OutputDialog, RangeJobShowsAndMarksExactlyItsVouchers)
{
    // A range of 2 to 3 reads the rows (1,2) and (3,4) but shows only
    // vouchers 2 and 3: the other slots print empty and stay unprinted.
    loadBatch(folder, q("MTN"), q("B1"), 1, 6);
    // The last two arguments limit the job to vouchers 2 through 3.
    const auto job = makeJob(folder, q("Plain Paper (20/page)"), q("MTN"), 2, 3);
    // Voucher 2 lies in row (1,2) and voucher 3 in row (3,4), so two rows are read.
    ASSERT_EQ(job.selection.rows.size(), 2);
    auto report = prepare(job);
    // Columns are looked up by name: RPin holds slot 0's PIN and RPin1 holds slot 1's.
    const int pin = report->rows->columns().indexOf(q("RPin"));
    const int pin1 = report->rows->columns().indexOf(q("RPin1"));
    const auto rows = report->rows->rows(0, 2);
    // Voucher 1 is outside the range, so its PIN is blanked to a single space. Voucher 4 in the
    // second row is blanked the same way.
    EXPECT_EQ(rows.at(0).at(pin).toString(), q(" "));
    EXPECT_EQ(rows.at(0).at(pin1).toString(), pinOf(q("B1"), 2));
    EXPECT_EQ(rows.at(1).at(pin).toString(), pinOf(q("B1"), 3));
    EXPECT_EQ(rows.at(1).at(pin1).toString(), q(" "));
    printing::FrmOut dialog(std::move(report));
    dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
    closePreviewWhenShown();
    dialog.ProceedOutput();
    // Only 2 and 3 become Printed in every table; 1 and 4 shared rows with them yet stay Unused.
    for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"})
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(mark(q(table), q("B1"), n).status, n == 2 || n == 3 ? q("Printed") : q("Unused"))
                << table << " " << n;
}

// Rows of the three tables group vouchers differently, so a row read for
// one paper type can hold a voucher that a job on another paper printed.
// Such a voucher is never shown (and so never sold) a second time, and every
// voucher left unprinted is shown by the next job on any paper.
TEST_F(OutputDialog, AVoucherPrintedOnOnePaperNeverReappearsOnAnother)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 6);
    // Lists the voucher numbers the prepared report will show, then previews and closes it so that
    // exactly those vouchers are marked.
    auto runJob = [&](const printing::VoucherJob &job) {
        auto report = prepare(job);
        QList<qint64> numbers;
        // Read from the prepared report's own copy of the job. For the 33/page job, that copy
        // already leaves out vouchers 3 and 4, which were printed earlier.
        for (const auto &batch : report->job.selection.vouchers.batches())
            for (const auto &run : batch.runs)
                for (qint64 n = run.first; n <= run.last; ++n)
                    numbers << n;
        // The numbers are collected before the report is moved into the dialog.
        printing::FrmOut dialog(std::move(report));
        dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
        closePreviewWhenShown();
        dialog.ProceedOutput();
        EXPECT_TRUE(dialog.marked());
        return numbers;
    };

    // Vouchers 3 and 4 on 10/page: the LoadedPin row (3,4).
    EXPECT_EQ(runJob(makeJob(folder, q("Plain Paper (10/page)"), q("MTN"), 3, 4)), (QList<qint64>{3, 4}));
    // 33/page reads the LoadedPin_Suppl rows (1,2,3) and (4,5,6), whose
    // vouchers 3 and 4 are spent: it shows 1, 2, 5 and 6.
    const auto thirtyThree = makeJob(folder, q("Plain Paper (33/page)"), q("MTN"));
    ASSERT_EQ(thirtyThree.selection.rows.size(), 2);
    EXPECT_EQ(runJob(thirtyThree), (QList<qint64>{1, 2, 5, 6}));
    for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"})
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(mark(q(table), q("B1"), n).status, q("Printed")) << table << " " << n;
    // Nothing is left for any paper.
    EXPECT_TRUE(makeJob(folder, q("Plain Paper (52/page)"), q("MTN")).selection.rows.isEmpty());
    // Neither paper finds a row still holding an unprinted voucher, so both selections are empty.
    EXPECT_TRUE(makeJob(folder, q("Plain Paper (10/page)"), q("MTN")).selection.rows.isEmpty());
}

TEST_F(OutputDialog, MarksThatCannotBeWrittenShowNothing)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 6);
    // The last table refuses the second printed voucher of a slot column:
    // the write fails after the first two tables were marked.
    folder.exec(q("CREATE UNIQUE INDEX refuse ON LoadedPin_Suppl_2 (pstatus1) WHERE pstatus1 = 'Printed'"));
    // The application's connection is reopened after the schema change made through the folder's
    // connection.
    app::OpenConnection();
    const auto job = makeJob(folder, q("Plain Paper (10/page)"), q("MTN"));
    printing::FrmOut dialog(prepare(job));
    dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
    bool previewShown = false;
    bool looked = false;
    // If a preview opened, it would be the active modal widget when this timer fires in
    // ProceedOutput's event loop.
    QTimer::singleShot(0, [&] {
        previewShown = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget());
        looked = true;
    });
    dialog.ProceedOutput();
    // If ProceedOutput returned without running an event loop, the timer has not fired yet.
    // Waiting lets it fire and record that no preview is modal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, testing_support::kPatience));
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(dialog.marked());
    // The marks the first two tables received were undone along with the failed third, so no slot
    // anywhere holds Printed.
    EXPECT_EQ(printedCount(), 0);
    // Exactly one critical message: it carries the database error, says nothing was shown, and
    // uses the printing window's title.
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_TRUE(services.messages.last().text.contains(q("UNIQUE constraint failed")));
    EXPECT_TRUE(services.messages.last().text.contains(q("nothing was shown")));
    EXPECT_EQ(services.messages.last().title, q("Recharge Cards Printing Window"));
}

TEST_F(OutputDialog, ALockedDatabaseShowsPrintsAndExportsNothing)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 6);
    app::OpenConnection();
    // The busy timeout of 50 lets the application's connection give up quickly on the lock taken
    // below.
    app::AppConnection()->setBusyTimeout(50);
    auto holder = folder.connect();
    // BEGIN IMMEDIATE takes SQLite's reserved write lock on a separate connection, so the
    // application's writes cannot proceed.
    holder->execute(q("BEGIN IMMEDIATE")); // another process writing
    const QString pdf = folder.file(q("locked.pdf"));
    // These hooks stand in for the save-file and printer dialogs: the first returns the PDF path,
    // the second counts calls and cancels.
    report::setSaveFileNameHook([&](QWidget *, const QString &) { return pdf; });
    int printerAsked = 0;
    // The comma expression counts the call and then returns false.
    report::setPrintDialogHook([&](QPrinter &, QWidget *) { return ++printerAsked, false; });
    // Each of the three outputs must fail while writing its marks, before any preview, printer
    // question or file.
    for (const char *option : {"Option1", "Option2", "Option4"}) {
        SCOPED_TRACE(option);
        services.messages.clear();
        printing::FrmOut dialog(prepare(makeJob(folder, q("Plain Paper (10/page)"), q("MTN"))));
        dialog.findChild<QRadioButton *>(q(option))->setChecked(true);
        bool previewShown = false;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            previewShown = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget()) != nullptr;
            looked = true;
        });
        dialog.ProceedOutput();
        ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, testing_support::kPatience));
        EXPECT_FALSE(previewShown);
        EXPECT_FALSE(dialog.marked());
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_TRUE(services.messages.last().text.contains(q("locked"))) << services.messages.last().text.toStdString();
    }
    // No output asked for a printer or created the PDF, because the marks that come first could
    // not be written.
    EXPECT_EQ(printerAsked, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    // The holder wrote nothing; rolling back ends its lock before the final count confirms that no
    // marks were written.
    holder->execute(q("ROLLBACK"));
    EXPECT_EQ(printedCount(), 0);
}

// The marks are committed before any sheet goes out: a process killed
// between the two leaves its vouchers marked, so they can be re-printed
// but never printed a second time as new.
TEST_F(OutputDialog, AProcessKilledBetweenTheMarksAndTheOutputLeavesItsVouchersMarked)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 9);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child program is given the folder and network as arguments.
    child.start(QStringLiteral(PRINTING_MARKS_CHILD), {folder.path(), q("MTN")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The child must crash; the marks it committed beforehand carry its own user, Kid.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(mark(q("LoadedPin"), q("B1"), n).status, q("Printed")) << n;
        EXPECT_EQ(mark(q("LoadedPin"), q("B1"), n).by, q("Kid")) << n;
    }
    auto connection = folder.connect();
    // LoadedPin has no unused MTN voucher left, and Suppl2 lists all nine as printed, so the marks
    // reached more than one table.
    EXPECT_TRUE(ledger::selectUnused(*connection, ledger::Table::LoadedPin, q("MTN")).vouchers.isEmpty());
    EXPECT_EQ(ledger::selectPrinted(*connection, ledger::Table::Suppl2, q("MTN"), q("B1")).vouchers.count(), 9);
}

// The program ends at once (its shut-down) right after a print and a small
// change: both are in the database file itself, not only in the log beside
// it, so the file alone, copied elsewhere, holds them.
TEST_F(OutputDialog, AnImmediateEndLeavesTheMarksInTheDatabaseFileItself)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 9);
    const QString pdf = folder.file(q("ended.pdf"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The extra arguments ask the child to end at once after writing the given PDF.
    child.start(QStringLiteral(PRINTING_MARKS_CHILD), {folder.path(), q("MTN"), q("end"), pdf});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(pdf));
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(q("copy.kemb"));
    // Copied by another process: a descriptor of the database file opened
    // and closed in this one would drop the locks of any connection it holds.
    ASSERT_EQ(QProcess::execute(q("cp"), {folder.file(app::kDatabaseFile), copy}), 0);
    db::Connection connection;
    // Opened with the application's database password, on the copy alone, with no log beside it.
    connection.open(copy, app::databasePassword());
    // Nine printed and none left unprinted on the copy; clocation reading Ended is the small
    // change made before the end.
    EXPECT_EQ(ledger::printedCount(connection, q("MTN")), 9);
    EXPECT_EQ(ledger::unprintedCount(connection, q("MTN")), 0);
    EXPECT_EQ(connection.scalar(q("SELECT clocation FROM institution")).toString(), q("Ended"));
}

// An output that fails before any sheet was shown or sent takes its marks
// back, restoring exactly what they replaced.
TEST_F(OutputDialog, AnOutputThatFailsBeforeAnythingLeftTakesItsMarksBack)
{
    loadBatch(folder, q("GLO"), q("G1"), 1, 8);
    app::OpenConnection();
    // Joins every value of the three voucher tables and VoucherTally into one string, writing
    // nulls as <null> and separating values with |. Two equal snapshots mean every value came
    // back, nulls included.
    auto snapshotOf = [&] {
        QString all;
        for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2", "VoucherTally"})
            for (const auto &row : folder.connect()->query(QStringLiteral("SELECT * FROM %1").arg(q(table))).rows)
                for (const auto &value : row)
                    all += (value.isNull() ? q("<null>") : value.toString()) + QLatin1Char('|');
        return all;
    };

    // A first print whose design cannot be painted.
    {
        const QString before = snapshotOf();
        auto report = prepare(makeJob(folder, q("Plain Paper (10/page)"), q("GLO")));
        // Pointing the PIN item at a field that does not exist makes painting the sheets fail.
        report->design->item(q("txtPIN")).field = q("NoSuchField");
        printing::FrmOut dialog(std::move(report));
        dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
        dialog.ProceedOutput();
        EXPECT_FALSE(dialog.marked());
        EXPECT_EQ(snapshotOf(), before);
        // The user is told the vouchers were not marked as printed.
        EXPECT_TRUE(services.messages.texts().join(QLatin1Char('|')).contains(q("were not marked as printed")));
    }
    // A print whose printer was never chosen.
    {
        services.messages.clear();
        const QString before = snapshotOf();
        // A print dialog that returns false is a printer choice the user cancelled.
        report::setPrintDialogHook([](QPrinter &, QWidget *) { return false; });
        printing::FrmOut dialog(prepare(makeJob(folder, q("Plain Paper (10/page)"), q("GLO"))));
        dialog.findChild<QRadioButton *>(q("Option2"))->setChecked(true);
        dialog.ProceedOutput();
        EXPECT_FALSE(dialog.marked());
        EXPECT_EQ(snapshotOf(), before);
    }
    // A re-print restores the earlier re-printers' names.
    {
        // All vouchers are marked printed by Ada, and the row with counta 3, holding vouchers 3
        // and 4, gets two different reprinters.
        folder.exec(q("UPDATE LoadedPin SET pstatus='Printed', pstatus1='Printed', printedby='Ada', printedby1='Ada'"));
        folder.exec(q("UPDATE LoadedPin SET RPrintedby='Bola', RPrintedby1='Chidi' WHERE counta=3"));
        const QString before = snapshotOf();
        auto job = makeJob(folder, q("Plain Paper (10/page)"), q("GLO"));
        // A reprint selects already printed vouchers rather than unused ones.
        job.selection = ledger::selectPrinted(*folder.connect(), ledger::Table::LoadedPin, q("GLO"), q("G1"));
        job.reprint = true;
        auto report = prepare(job);
        report->design->item(q("txtPIN")).field = q("NoSuchField");
        printing::FrmOut dialog(std::move(report));
        dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
        dialog.ProceedOutput();
        EXPECT_FALSE(dialog.marked());
        // The failed reprint restored the names Bola and Chidi exactly.
        EXPECT_EQ(snapshotOf(), before);
    }
}

TEST_F(OutputDialog, QuotesInValuesMarkOnlyTheIntendedRows)
{
    // A user name containing quotes and an OR clause must be stored as plain text.
    app::CurrentUserName() = q("O'Brien' OR '1'='1");
    loadBatch(folder, q("MTN"), q("B'1"), 1, 4);
    loadBatch(folder, q("GLO"), q("B2"), 1, 4);
    // A network name with an injected clause matches nothing, so it is compared as a value.
    auto job = makeJob(folder, q("Plain Paper (40/page)"), q("MTN' OR '1'='1"));
    EXPECT_TRUE(job.selection.rows.isEmpty());
    job = makeJob(folder, q("Plain Paper (40/page)"), q("MTN"));
    printing::FrmOut dialog(prepare(job));
    dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
    closePreviewWhenShown();
    dialog.ProceedOutput();
    for (int n = 1; n <= 4; ++n) {
        // The whole quoted name is stored as printer of batch B'1, and the other network's batch
        // stays Unused.
        EXPECT_EQ(mark(q("LoadedPin"), q("B'1"), n).by, q("O'Brien' OR '1'='1")) << n;
        EXPECT_EQ(mark(q("LoadedPin"), q("B2"), n).status, q("Unused")) << n;
    }
}

TEST_F(OutputDialog, ReprintRecordsTheReprinterOnExactlyItsVouchersAndChangesNoStatus)
{
    loadBatch(folder, q("AIRTEL"), q("A1"), 1, 6);
    loadBatch(folder, q("AIRTEL"), q("A2"), 1, 2);
    // Every slot of every row is printed by Ada, so only the reprinter columns can change.
    folder.exec(q("UPDATE LoadedPin SET pstatus='Printed', pstatus1='Printed', printedby='Ada', printedby1='Ada'"));
    const struct {
        const char *mode;
        qint64 from, to;
        QList<qint64> reprinted; // voucher numbers of batch A1
    } cases[] = {
        {"Print", 0, 0, {1, 2, 3, 4, 5, 6}},
        {"RPrint", 3, 6, {3, 4, 5, 6}},
        {"RPrint", 2, 5, {2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        // Each case starts from reset reprinters: slot 0 set to 'Nil' and slot 1 set to NULL.
        folder.exec(q("UPDATE LoadedPin SET RPrintedby='Nil', RPrintedby1=NULL"));
        auto job = makeJob(folder, q("Plain Paper (10/page)"), q("AIRTEL"));
        std::optional<ledger::NumberRange> range;
        // A from value of 0 means no range, so the Print case reprints the whole of batch A1.
        if (c.from > 0)
            range = ledger::NumberRange{c.from, c.to};
        job.selection = ledger::selectPrinted(*folder.connect(), ledger::Table::LoadedPin, q("AIRTEL"), q("A1"), range);
        job.reprint = true;
        job.batch = q("A1");
        job.printMode = q(c.mode);
        job.from = c.from;
        job.to = c.to;
        // Bola is the reprinter the query below looks for.
        app::CurrentUserName() = q("Bola");
        printing::FrmOut dialog(prepare(job));
        dialog.findChild<QRadioButton *>(q("Option1"))->setChecked(true);
        closePreviewWhenShown();
        dialog.ProceedOutput();
        // Joins the slot-0 and slot-1 voucher numbers reprinted by Bola, sorted. For RPrint 2 to 5
        // this gives 2, 3, 4 and 5, even though rows (1,2) and (5,6) also hold 1 and 6.
        auto result = folder.connect()->query(
            q("SELECT counta FROM LoadedPin WHERE indexrt='A1' AND RPrintedby='Bola' UNION "
              "SELECT counta1 FROM LoadedPin WHERE indexrt='A1' AND RPrintedby1='Bola' ORDER BY 1"));
        QList<qint64> reprinted;
        for (const auto &row : result.rows)
            reprinted << row.at(0).toLongLong();
        EXPECT_EQ(reprinted, c.reprinted) << c.mode << c.from;
        // Batch A2 keeps 'Nil' in slot 0.
        EXPECT_EQ(folder.scalar(q("SELECT count(*) FROM LoadedPin WHERE indexrt='A2' AND RPrintedby<>'Nil'")).toInt(),
                  0);
        // No slot-0 status or printer changed in any row.
        EXPECT_EQ(folder.scalar(q("SELECT count(*) FROM LoadedPin WHERE printedby<>'Ada' OR pstatus<>'Printed'"))
                      .toInt(),
                  0);
    }
}

TEST_F(OutputDialog, ShowOutputRunsTheWholeRoadAndActivatesTheOwner)
{
    loadBatch(folder, q("ETISALAT"), q("E1"), 1, 4);
    QWidget owner;
    int activations = 0;
    // Activations of the owner are counted; showing it gives the first one.
    win::onActivate(&owner, [&] { ++activations; });
    owner.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }));

    const QString pdf = folder.file(q("sheets.pdf"));
    // The suggested name is checked along the way; it is built from the network, the value and the
    // unit count.
    report::setSaveFileNameHook([&](QWidget *, const QString &suggested) {
        EXPECT_EQ(suggested, q("ETISALAT Vouchers @ N100.00 - 10 units.pdf"));
        return pdf;
    });
    // Armed before ShowOutput blocks in the output dialog. Inside it, the test chooses preview,
    // arms the preview closer and clicks Proceed, which opens the preview within this callback.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<printing::FrmOut *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(q("Option1")), Qt::LeftButton);
        closePreviewWhenShown([](report::PreviewDialog *preview) {
            // Exports from inside the preview, through the save hook above.
            preview->exportSheets();
            EXPECT_EQ(preview->outcome(), report::OutputResult::Exported);
        });
        QTest::mouseClick(dialog->findChild<gxbutton *>(q("gxbutton1")), Qt::LeftButton);
    });
    printing::ShowOutput(prepare(makeJob(folder, q("Plain Paper (52/page)"), q("ETISALAT"))), &owner);

    EXPECT_TRUE(QFile::exists(pdf));
    // The exported PDF holds the last voucher's PIN.
    EXPECT_TRUE(pdfText(pdf).contains(pinOf(q("E1"), 4)));
    EXPECT_EQ(mark(q("LoadedPin"), q("E1"), 4).status, q("Printed"));
    // Voucher 3 is marked in LoadedPin_Suppl_2 as well as in LoadedPin.
    EXPECT_EQ(mark(q("LoadedPin_Suppl_2"), q("E1"), 3).status, q("Printed"));
    // The owner is activated again after the output dialog closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 2; }));
}

TEST_F(OutputDialog, OutputHookTakesTheJobInsteadOfTheDialog)
{
    loadBatch(folder, q("MTN"), q("B1"), 1, 2);
    QString seen;
    // With a hook set, ShowOutput hands the job to it instead of showing a dialog, so nothing gets
    // marked.
    printing::setOutputHook([&](const printing::VoucherJob &job) { seen = job.network; });
    printing::ShowOutput(prepare(makeJob(folder, q("Plain Paper (10/page)"), q("MTN"))), nullptr);
    // Cleared here, since TearDown resets only the report hooks.
    printing::setOutputHook(nullptr);
    EXPECT_EQ(seen, q("MTN"));
    EXPECT_EQ(printedCount(), 0);
}

TEST_F(OutputDialog, PreviewPrintsAndExportsOrSaysWhyNot)
{
    loadBatch(folder, q("GLO"), q("G1"), 1, 22);
    auto report = prepare(makeJob(folder, q("Plain Paper (10/page)"), q("GLO")));
    // A preview built straight from a design and rows, with no output dialog and so no marks.
    report::PreviewDialog preview(*report->design, *report->rows);
    // 22 vouchers at ten per sheet need three sheets.
    EXPECT_EQ(preview.pageCount(), 3);
    preview.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.sheetShown(); }));
    EXPECT_EQ(preview.windowTitle(), q("GLO Vouchers @ N100.00 - 10 units."));

    // Cancelled questions change nothing.
    report::setSaveFileNameHook([](QWidget *, const QString &) { return QString(); });
    // Both hooks cancel: an empty file name and a printer dialog that returns false.
    report::setPrintDialogHook([](QPrinter &, QWidget *) { return false; });
    preview.exportSheets();
    preview.printSheets();
    // The cancelled export and print leave the outcome at Closed.
    EXPECT_EQ(preview.outcome(), report::OutputResult::Closed);

    // A printer that writes a file stands in for the system's printer.
    const QString printed = folder.file(q("printed.pdf"));
    // The chosen printer is redirected to a PDF file, so the printed sheets can be read back.
    report::setPrintDialogHook([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    preview.printSheets();
    EXPECT_EQ(preview.outcome(), report::OutputResult::Printed);
    // The last voucher, number 22, is on the printed output.
    EXPECT_TRUE(pdfText(printed).contains(pinOf(q("G1"), 22)));

    // A name without a suffix gets ".pdf"; a folder that is not there fails
    // with a message and leaves no file.
    report::setSaveFileNameHook([&](QWidget *, const QString &) { return folder.file(q("plain")); });
    // The name without a suffix is saved as plain.pdf.
    preview.exportSheets();
    EXPECT_EQ(preview.outcome(), report::OutputResult::Exported);
    EXPECT_TRUE(QFile::exists(folder.file(q("plain.pdf"))));
    report::setSaveFileNameHook([&](QWidget *, const QString &) { return folder.file(q("nowhere/x.pdf")); });
    // A folder that does not exist makes the export fail without leaving a file.
    preview.exportSheets();
    EXPECT_EQ(preview.outcome(), report::OutputResult::Failed);
    EXPECT_FALSE(QFile::exists(folder.file(q("nowhere/x.pdf"))));
    // Only the failed export showed a message; the cancellations and successes showed none.
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
}
