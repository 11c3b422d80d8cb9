// The stock windows opened from the main window's menus: the mode and
// heading they are given, a flush through the window's controls, and the
// main window's counts once they close.
#include "Form2.h"
#include "FrmDel.h"
#include "LIndex.h"
#include "Session.h"
#include "StockFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace stocktest;

namespace {

// Each test starts with two batches loaded and the main window active, so menu items and count
// labels can be used at once.
class StockFromMain : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MTN B has 10 vouchers, 1..4 printed by the default "Printer"; AIRTEL C has 5, only
        // voucher 5 printed.
        ASSERT_EQ(loadBatch(folder, S("MTN"), S("B"), 10), 10);
        printRange(folder, S("MTN"), S("B"), 1, 4);
        ASSERT_EQ(loadBatch(folder, S("AIRTEL"), S("C"), 5), 5);
        printRange(folder, S("AIRTEL"), S("C"), 5, 5);
        Form2 &main = Form2::instance();
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Windows a test may open are unloaded before the main window, and the main window's
        // shared state is reset to its default.
        testing_support::unloadNow<FrmDel>();
        testing_support::unloadNow<LIndex>();
        testing_support::unloadNow<Form2>();
        Form2::state() = {};
        app::AppRecordset().close();
    }

    static QString count(const char *label)
    {
        return Form2::instance().findChild<QLabel *>(S(label))->text();
    }
    // Runs action on the next modal window (queued before the call that
    // opens it), then triggers the menu item.
    void openFromMenu(const char *item, std::function<void(QWidget *)> action)
    {
        bool ran = false;
        // A zero-delay timer fires only from an event loop; trigger() is synchronous, so the timer
        // runs inside the modal window's own loop while trigger() is still on the stack.
        QTimer::singleShot(0, [&] {
            // If no modal window appears within kPatience, the failure is recorded and ran stays
            // false.
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, testing_support::kPatience)) {
                ADD_FAILURE() << "no modal window opened";
                return;
            }
            // The window may close itself when it activates.
            QPointer<QWidget> window = QApplication::activeModalWidget();
            (void)QTest::qWaitFor([window] { return !window || window->isActiveWindow(); }, testing_support::kPatience);
            QCoreApplication::processEvents();
            // window.data() is null if the window closed itself meanwhile.
            action(window.data());
            ran = true;
        });
        Form2::instance().findChild<QAction *>(S(item))->trigger();
        EXPECT_TRUE(ran) << item;
    }
    // A flush through the window's controls, answered Yes.
    static void flushThrough(QWidget *window, const QString &entry, const QString &batch)
    {
        auto *networks = window->findChild<QComboBox *>(S("Combo1"));
        networks->setFocus(Qt::TabFocusReason);
        networks->setCurrentIndex(networks->findText(entry));
        // An empty batch picks Option1 and leaves Combo2 alone; any other batch picks Option2 and
        // is then chosen in Combo2.
        auto *option = window->findChild<QRadioButton *>(batch.isEmpty() ? S("Option1") : S("Option2"));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(7, option->height() / 2));
        if (!batch.isEmpty()) {
            auto *batches = window->findChild<QComboBox *>(S("Combo2"));
            batches->setFocus(Qt::TabFocusReason);
            batches->setCurrentIndex(batches->findText(batch));
        }
        // The confirmation the flush asks is answered Yes by FakeMessages' default for Yes/No
        // questions.
        QTest::mouseClick(window->findChild<QWidget *>(S("gxbutton1")), Qt::LeftButton);
    }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
};

TEST_F(StockFromMain, FlushesAndTheCountsFollow)
{
    // MTN: 6 unprinted, 4 printed; AIRTEL: 4 unprinted, 1 printed.
    EXPECT_EQ(count("Label2"), S("6"));
    // So Label2 and Label25 hold MTN's unprinted and printed counts, Label10 and Label17 AIRTEL's.
    EXPECT_EQ(count("Label25"), S("4"));
    EXPECT_EQ(count("Label10"), S("4"));
    EXPECT_EQ(count("Label17"), S("1"));
    // Snapshot of all vouchers, so each flush can be checked against exactly what it should
    // remove.
    const QStringList start = vouchers(folder);

    openFromMenu("ldp", [](QWidget *window) {
        EXPECT_EQ(window->objectName(), S("FrmDel"));
        EXPECT_EQ(window->findChild<QLabel *>(S("Label4"))->text(), S("Loaded"));
        EXPECT_EQ(window->findChild<QLabel *>(S("Label1"))->text(), S("Flush Loaded Vouchers"));
        flushThrough(window, S("MTN - N100"), S("B"));
    });
    EXPECT_EQ(services.messages.last().text, S("PINs flushed successfully."));
    // Only MTN B's unused vouchers go; printed 1..4 stay, so Label25 keeps 4.
    EXPECT_EQ(vouchers(folder), without(start, S("MTN"), S("B"), S("Unused")));
    EXPECT_EQ(count("Label2"), S("0"));
    EXPECT_EQ(count("Label25"), S("4"));

    openFromMenu("ppin", [](QWidget *window) {
        EXPECT_EQ(window->findChild<QLabel *>(S("Label4"))->text(), S("Printed"));
        EXPECT_EQ(window->findChild<QLabel *>(S("Label1"))->text(), S("Flush Printed Vouchers"));
        flushThrough(window, S("AIRTEL - N100"), S("C"));
    });
    EXPECT_EQ(count("Label17"), S("0"));
    EXPECT_EQ(count("Label10"), S("4"));
    EXPECT_EQ(count("Label25"), S("4"));

    // An empty batch flushes every printed MTN voucher: 15 loaded, minus 6 MTN unused, 1 AIRTEL
    // printed and 4 MTN printed, leaves AIRTEL's 4 unused.
    openFromMenu("ppin", [](QWidget *window) { flushThrough(window, S("MTN - N100"), QString()); });
    EXPECT_EQ(count("Label25"), S("0"));
    EXPECT_EQ(count("Label10"), S("4"));
    EXPECT_EQ(vouchers(folder).size(), 4);
    expectTallyRight(folder);

    // Nothing printed is left: the window says so and closes at once.
    services.messages.clear();
    openFromMenu("ppin", [](QWidget *) {});
    EXPECT_EQ(services.messages.texts(), QStringList{S("No printed PINs available for flushing.")});
    EXPECT_FALSE(FrmDel::isLoaded());
}

TEST_F(StockFromMain, TheReferenceListShowsEveryBatch)
{
    QStringList shown;
    openFromMenu("li", [&shown](QWidget *window) {
        EXPECT_EQ(window->windowTitle(), S("Reference List"));
        auto *lv = window->findChild<QTreeWidget *>(S("lv"));
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            shown << lv->topLevelItem(i)->text(1) + S("|") + lv->topLevelItem(i)->text(5);
        // Close is clicked inside the action, since trigger() returns only once the modal list
        // closes.
        QTest::mouseClick(window->findChild<QWidget *>(S("gxbutton2")), Qt::LeftButton);
    });
    // AIRTEL C comes before MTN B, and each batch's printed line before its unused one.
    EXPECT_EQ(shown, (QStringList{S("C|Printer"), S("C|Not Printed"), S("B|Printer"), S("B|Not Printed")}));
    EXPECT_FALSE(LIndex::isLoaded());
    // MTN's unprinted count is unchanged: showing the list removed nothing.
    EXPECT_EQ(count("Label2"), S("6"));
}

} // namespace
