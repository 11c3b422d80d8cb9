// The flushing window driven as the operator does: its modes, the checks
// before a flush, the question, the lists and statistics, and the flush.
#include "FrmDel.h"
#include "LoadWriter.h"
#include "Session.h"
#include "StockFixture.h"
#include "gxbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace stocktest;

namespace {

// Expected both as the window title and as the title of every message box the window shows.
const QString kCaption = QStringLiteral("Vouchers Flushing Window");

class FlushWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window is unloaded before the recordset is closed; NoAtTheQuestionDeletesNothing
        // opens that recordset, and closing it here keeps it from reaching the next test.
        testing_support::unloadNow<FrmDel>();
        app::AppRecordset().close();
    }

    // Opens the window as the main window does, and lets it activate.
    FrmDel *open(const QString &mode)
    {
        // The mode goes into Label4 before show, because the window decides on activation whether
        // the mode has anything to flush and may close itself.
        FrmDel &window = FrmDel::instance();
        window.Label4()->setText(mode);
        window.Label1()->setText(QStringLiteral("Flush %1 Vouchers").arg(mode));
        window.show();
        window.activateWindow();
        // It is active, or it has closed itself on activation.
        QPointer<FrmDel> shown = &window;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !FrmDel::isLoaded() || (shown && shown->isActiveWindow()); }));
        QCoreApplication::processEvents();
        // A null result means the window closed itself on activation, which
        // ClosesWhenThereIsNothingToFlush expects for an empty mode.
        return FrmDel::isLoaded() ? &FrmDel::instance() : nullptr;
    }

    template <class T = QWidget>
    T *control(const char *name)
    {
        T *found = FrmDel::instance().findChild<T *>(S(name));
        // A missing child is reported by name as a non-fatal failure, and nullptr is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString label(const char *name) { return control<QLabel>(name)->text(); }
    QStringList entries(const char *combo)
    {
        QStringList out;
        auto *box = control<QComboBox>(combo);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // The list gets the focus (and refills), then the entry is chosen.
    void choose(const char *combo, const QString &entry)
    {
        auto *box = control<QComboBox>(combo);
        box->setFocus(Qt::TabFocusReason);
        const int index = box->findText(entry);
        // An index of -1 means the list does not offer the entry; the assertion then ends choose
        // before setCurrentIndex.
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
    }
    void option(const char *name)
    {
        auto *radio = control<QRadioButton>(name);
        // Clicks a point near the left edge of the button, halfway down, as a mouse press would
        // land.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2));
    }
    void clickFlush() { QTest::mouseClick(control("gxbutton1"), Qt::LeftButton); }

    // MTN "A": 12 vouchers of N100, printed by Ada; MTN "B": 11 vouchers of
    // N100 (its last row's second voucher empty), 1..4 printed by Bola; MTN
    // "C": 5 vouchers of N200; AIRTEL "D-1": 3 vouchers of N100.
    static void stockIn(const testing_support::TempAppFolder &f)
    {
        ASSERT_EQ(loadBatch(f, S("MTN"), S("A"), 12), 12);
        printRange(f, S("MTN"), S("A"), 1, 12, S("Ada"));
        ASSERT_EQ(loadBatch(f, S("MTN"), S("B"), 11, "100", 101), 11);
        printRange(f, S("MTN"), S("B"), 1, 4, S("Bola"));
        // Batch "C" has denomination 200, so its network appears twice in the network list, once
        // per denomination.
        ASSERT_EQ(loadBatch(f, S("MTN"), S("C"), 5, "200", 201), 5);
        ASSERT_EQ(loadBatch(f, S("AIRTEL"), S("D-1"), 3), 3);
    }
    void stock() { stockIn(folder); }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
};

TEST_F(FlushWindow, ModeTexts)
{
    stock();
    const struct {
        const char *mode;
        const char *all;
        const char *by;
    } cases[] = {{"Loaded", "All Loaded PINs", "Loaded By:"}, {"Printed", "All Printed Vouchers", "Printed By:"}};
    // The window is unloaded at the end of each case, so the second mode builds a new window
    // rather than reusing the first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        FrmDel *window = open(S(c.mode));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), kCaption);
        EXPECT_EQ(label("Label1"), QStringLiteral("Flush %1 Vouchers").arg(S(c.mode)));
        EXPECT_EQ(control<QRadioButton>("Option1")->text(), S(c.all));
        EXPECT_EQ(control<QRadioButton>("Option2")->text(), S("By Index N&o"));
        EXPECT_FALSE(control<QRadioButton>("Option1")->isChecked());
        EXPECT_FALSE(control<QRadioButton>("Option2")->isChecked());
        EXPECT_FALSE(control("Combo2")->isEnabled());
        EXPECT_TRUE(control("gxbutton2")->hasFocus());
        EXPECT_EQ(label("Label6"), S("By:"));
        EXPECT_EQ(label("Label13"), S("Nil"));
        const QDateTime now = services.clock.now();
        // Label8 is built from the fake clock: the locale's long date, " - ", then the time as
        // ledger::loadTimeText formats it.
        EXPECT_EQ(label("Label8"), QLocale().toString(now.date(), QLocale::LongFormat) + S(" - ")
                                       + ledger::loadTimeText(now.time()));
        choose("Combo1", S("MTN - N100"));
        EXPECT_EQ(label("Label6"), S(c.by));
        testing_support::unloadNow<FrmDel>();
    }
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

// Nothing of the mode's state in any slot: the window says so and closes.
// A voucher of that state in a row's second slot alone is enough to stay.
TEST_F(FlushWindow, ClosesWhenThereIsNothingToFlush)
{
    const struct {
        const char *mode;
        // -1 loads nothing; 0 loads a batch of two but prints none; 2 prints only voucher 2, the
        // second slot of the row, leaving voucher 1 unused in the first slot.
        qint64 printedUpTo; // vouchers 2..printedUpTo printed (none below 2)
        const char *message;
    } cases[] = {
        {"Loaded", -1, "No loaded PINs available for flushing."},
        {"Printed", 0, "No printed PINs available for flushing."},
        {"Printed", 2, nullptr},
        {"Loaded", 2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.printedUpTo));
        // A new folder for each case, so stock from an earlier case does not carry over.
        testing_support::TempAppFolder fresh;
        if (c.printedUpTo >= 0) {
            ASSERT_EQ(loadBatch(fresh, S("GLO"), S("G"), 2), 2);
        }
        if (c.printedUpTo >= 2)
            printRange(fresh, S("GLO"), S("G"), 2, c.printedUpTo);
        // Cleared so that only this case's messages are counted.
        services.messages.clear();
        FrmDel *window = open(S(c.mode));
        if (!c.message) {
            EXPECT_NE(window, nullptr);
            EXPECT_TRUE(services.messages.shown.isEmpty());
        } else {
            // The window closed itself: open returns nullptr after exactly one Critical message
            // under the window caption.
            EXPECT_EQ(window, nullptr);
            ASSERT_EQ(services.messages.shown.size(), 1);
            EXPECT_EQ(services.messages.last().text, S(c.message));
            EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
            EXPECT_EQ(services.messages.last().title, kCaption);
        }
        testing_support::unloadNow<FrmDel>();
    }
}

// The three checks before a flush, in their order, with the focus they
// leave; none of them deletes anything.
TEST_F(FlushWindow, ChecksBeforeTheFlush)
{
    stock();
    const QStringList before = vouchers(folder);
    const struct {
        const char *name;
        bool network;
        const char *option;
        bool batch;
        const char *message;
        const char *focus;
    } cases[] = {
        {"nothing chosen", false, nullptr, false, "Select network.", "Combo1"},
        {"batch option without network", false, "Option2", false, "Select network.", "Combo1"},
        {"network without criterion", true, nullptr, false, "Select Flush criterion.", nullptr},
        {"batch option without batch", true, "Option2", false, "Select Index No.", "Combo2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        ASSERT_NE(open(S("Loaded")), nullptr);
        if (c.network)
            choose("Combo1", S("MTN - N100"));
        if (c.option)
            option(c.option);
        clickFlush();
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, S(c.message));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
        EXPECT_EQ(services.messages.last().title, kCaption);
        if (c.focus) {
            EXPECT_TRUE(control(c.focus)->hasFocus());
        }
        EXPECT_TRUE(FrmDel::isLoaded());
        testing_support::unloadNow<FrmDel>();
    }
    // None of the refused attempts deleted a voucher.
    EXPECT_EQ(vouchers(folder), before);
}

// Returning to the network list empties it: a flush by batch then asks for
// the network again; a batch flush whose network is not the entry shown is
// refused too.
TEST_F(FlushWindow, AFlushByBatchNeedsItsNetwork)
{
    stock();
    const QStringList before = vouchers(folder);
    ASSERT_NE(open(S("Loaded")), nullptr);
    choose("Combo1", S("MTN - N100"));
    option("Option2");
    choose("Combo2", S("B"));
    // Focusing the network list refills it and clears its text, while Label2 keeps the network of
    // the earlier choice; the flush still asks for a network.
    control("Combo1")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(control<QComboBox>("Combo1")->currentText().isEmpty());
    EXPECT_EQ(label("Label2"), S("MTN"));
    clickFlush();
    EXPECT_EQ(services.messages.texts(), QStringList{S("Select network.")});

    choose("Combo1", S("MTN - N100"));
    choose("Combo2", S("B"));
    // The list shows an entry again, but Label2 now names a different network; the batch flush is
    // refused with the same message.
    control<QLabel>("Label2")->setText(S("GLO"));
    clickFlush();
    // Messages were not cleared, so the second refusal is added after the first.
    EXPECT_EQ(services.messages.texts(), (QStringList{S("Select network."), S("Select network.")}));
    EXPECT_TRUE(control("Combo1")->hasFocus());
    EXPECT_EQ(vouchers(folder), before);
}

// No at the question deletes nothing and leaves the window open with its
// choices; the sign-in recordset is closed whatever the answer.
TEST_F(FlushWindow, NoAtTheQuestionDeletesNothing)
{
    stock();
    const QStringList before = vouchers(folder);
    const struct {
        const char *mode;
        bool all;
        const char *named;
    } cases[] = {
        {"Loaded", false, "MTN - N100"},
        {"Printed", false, "MTN - N100"},
        {"Loaded", true, "All Loaded PINs of all networks"},
        {"Printed", true, "All Printed Vouchers of all networks"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.all ? " all" : " batch"));
        // The sign-in recordset is opened before each case so the test can see that the window
        // closes it even when the answer is No.
        app::OpenConnection();
        app::AppRecordset().open(S("select * from tblusers"), app::AppConnection());
        services.messages.clear();
        ASSERT_NE(open(S(c.mode)), nullptr);
        choose("Combo1", S("MTN - N100"));
        if (c.all) {
            option("Option1");
        } else {
            option("Option2");
            choose("Combo2", S("B"));
        }
        // Queues No as the reply to the next question, so the flush stops after the question.
        services.messages.answerNext(svc::Answer::No);
        clickFlush();
        ASSERT_EQ(services.messages.shown.size(), 1);
        const testing_support::ShownMessage question = services.messages.last();
        // The text names the chosen entry for a batch flush, or the "All …" option text followed
        // by "of all networks"; the two line breaks are CR-LF pairs.
        EXPECT_EQ(question.text, S("Are you sure you want to permanently FLUSH ") + S(c.named)
                                     + S(" from list of loaded vouchers? If you choose YES, these PINs will not be "
                                         "available for ACCESS/PRINTING again UNLESS you Import PINs again!\r\n\r\n"
                                         "Proceed anyway?"));
        EXPECT_EQ(question.icon, svc::Icon::Question);
        EXPECT_EQ(question.buttons, svc::Buttons::YesNo);
        EXPECT_EQ(question.title, kCaption);
        EXPECT_FALSE(app::AppRecordset().isOpen());
        EXPECT_TRUE(FrmDel::isLoaded());
        EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), S("MTN - N100"));
        EXPECT_EQ(vouchers(folder), before);
        testing_support::unloadNow<FrmDel>();
    }
}

// The statistics are counts of vouchers of the entry's network and
// denomination; the first voucher of the state gives the date and the name.
TEST_F(FlushWindow, StatisticsOfTheEntryChosen)
{
    stock();
    // Label15 must show the load time that the stock helpers give every voucher.
    const QString loaded = ledger::loadDateText(QDate(2026, 12, 12)) + S(" - ")
                           + ledger::loadTimeText(QTime(14, 5, 9));
    const struct {
        const char *mode;
        const char *entry;
        const char *by;
        const char *printed; // Label13
        const char *total;   // Label17
    } cases[] = {
        {"Printed", "MTN - N100", "Ada", "16", "23"},
        {"Loaded", "MTN - N100", "Loader", "Nil", "7"},
        {"Loaded", "MTN - N200", "Loader", "Nil", "5"},
        {"Loaded", "AIRTEL - N100", "Loader", "Nil", "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.entry);
        ASSERT_NE(open(S(c.mode)), nullptr);
        choose("Combo1", S(c.entry));
        EXPECT_EQ(label("Label15"), loaded);
        EXPECT_EQ(label("Label14"), S(c.by));
        EXPECT_EQ(label("Label13"), S(c.printed));
        EXPECT_EQ(label("Label17"), S(c.total));
        testing_support::unloadNow<FrmDel>();
    }

    // Another denomination of the network shown: the statistics follow.
    ASSERT_NE(open(S("Loaded")), nullptr);
    choose("Combo1", S("MTN - N100"));
    EXPECT_EQ(label("Label17"), S("7"));
    // Picking another denomination of the same network refreshes Label10 and the counts without
    // reopening the window.
    choose("Combo1", S("MTN - N200"));
    EXPECT_EQ(label("Label10"), S("200"));
    EXPECT_EQ(label("Label17"), S("5"));
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

// The lists, in their order, never doubled; the batch list of an entry
// holds that network's and denomination's batches.
TEST_F(FlushWindow, NetworkAndBatchLists)
{
    stock();
    ASSERT_NE(open(S("Loaded")), nullptr);
    // Two rounds of focus and refill must give the same three entries, with none doubled, and
    // leave the text empty.
    for (int round = 0; round < 2; ++round) {
        control("Combo1")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(entries("Combo1"), (QStringList{S("AIRTEL - N100"), S("MTN - N100"), S("MTN - N200")}));
        EXPECT_TRUE(control<QComboBox>("Combo1")->currentText().isEmpty());
        control("gxbutton2")->setFocus(Qt::TabFocusReason);
    }
    option("Option2");
    control("Combo2")->setFocus(Qt::TabFocusReason);
    // With no entry chosen yet, the Loaded batch list shows every batch that still holds unused
    // vouchers, in this order.
    EXPECT_EQ(entries("Combo2"), (QStringList{S("D-1"), S("B"), S("C")}));
    choose("Combo1", S("MTN - N200"));
    // Choosing another entry empties the batch list; it refills, with only batch "C", the next
    // time it gets the focus.
    EXPECT_TRUE(entries("Combo2").isEmpty());
    control("Combo2")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entries("Combo2"), QStringList{S("C")});
    choose("Combo1", S("AIRTEL - N100"));
    choose("Combo2", S("D-1"));
    // "All" disables the batch list and leaves its text.
    option("Option1");
    EXPECT_FALSE(control("Combo2")->isEnabled());
    EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), S("D-1"));
    testing_support::unloadNow<FrmDel>();

    ASSERT_NE(open(S("Printed")), nullptr);
    control("Combo1")->setFocus(Qt::TabFocusReason);
    // Only the N100 entry has printed vouchers, so it is the only Printed entry, and its batches
    // are "A" and "B".
    EXPECT_EQ(entries("Combo1"), QStringList{S("MTN - N100")});
    option("Option2");
    control("Combo2")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entries("Combo2"), (QStringList{S("A"), S("B")}));
}

// Yes flushes exactly the scope chosen, says so and closes the window.
TEST_F(FlushWindow, FlushesTheScopeChosen)
{
    const struct {
        const char *mode;
        const char *entry;
        const char *batch; // nullptr: "All"
        // Empty network and batch mean the flush covers the status in every network. The last case
        // picks one network's entry, yet "All" removes unused vouchers of all networks.
        const char *network, *gone, *status;
    } cases[] = {
        {"Loaded", "MTN - N100", "B", "MTN", "B", "Unused"},
        {"Printed", "MTN - N100", "B", "MTN", "B", "Printed"},
        {"Printed", "MTN - N100", nullptr, "", "", "Printed"},
        {"Loaded", "AIRTEL - N100", nullptr, "", "", "Unused"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + (c.batch ? c.batch : "all"));
        // Each case flushes a freshly stocked folder, so earlier flushes do not shrink the
        // expected result.
        testing_support::TempAppFolder fresh;
        stockIn(fresh);
        const QStringList before = vouchers(fresh);
        services.messages.clear();
        ASSERT_NE(open(S(c.mode)), nullptr);
        choose("Combo1", S(c.entry));
        if (c.batch) {
            option("Option2");
            choose("Combo2", S(c.batch));
        } else {
            option("Option1");
        }
        clickFlush();
        // Two messages: the question, which goes on to the flush because no answer is queued, and
        // the success notice.
        ASSERT_EQ(services.messages.shown.size(), 2);
        EXPECT_EQ(services.messages.last().text, S("PINs flushed successfully."));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
        EXPECT_EQ(services.messages.last().title, kCaption);
        EXPECT_FALSE(FrmDel::isLoaded());
        // without() drops the vouchers of the given network, batch and status from the earlier
        // list; empty network and batch drop that status everywhere.
        EXPECT_EQ(vouchers(fresh), without(before, S(c.network), S(c.gone), S(c.status)));
        expectTallyRight(fresh);
        testing_support::unloadNow<FrmDel>();
    }
}

// A flush that fails shows why, changes nothing and leaves the window open.
TEST_F(FlushWindow, AFailedFlushChangesNothing)
{
    stock();
    const QStringList before = vouchers(folder);
    // The widest table becomes a view over a copy of its rows, so the flush fails when it writes
    // to it.
    folder.exec(S("CREATE TABLE Suppl2Rows AS SELECT * FROM LoadedPin_Suppl_2"));
    folder.exec(S("DROP TABLE LoadedPin_Suppl_2"));
    folder.exec(S("CREATE VIEW LoadedPin_Suppl_2 AS SELECT * FROM Suppl2Rows"));
    ASSERT_NE(open(S("Printed")), nullptr);
    choose("Combo1", S("MTN - N100"));
    option("Option1");
    clickFlush();
    // The question comes first, then a Critical message whose text carries the database error
    // mentioning the view.
    ASSERT_EQ(services.messages.shown.size(), 2);
    EXPECT_TRUE(services.messages.last().text.contains(S("view"))) << services.messages.last().text.toStdString();
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, kCaption);
    EXPECT_TRUE(FrmDel::isLoaded());
    EXPECT_EQ(vouchers(folder), before);
}

} // namespace
