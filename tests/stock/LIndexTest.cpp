// The batch reference list: one line per batch and print state, as the
// batch's first voucher in that state has it, in a stable order, once.
#include "LIndex.h"
#include "LoadWriter.h"
#include "StockFixture.h"
#include "WindowHelpers.h"
#include "gxbutton.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

using namespace stocktest;

namespace {

class ReferenceList : public ::testing::Test {
protected:
    void TearDown() override { testing_support::unloadNow<LIndex>(); }

    LIndex &open()
    {
        LIndex &window = LIndex::instance();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        return window;
    }
    QTreeWidget *list() { return LIndex::instance().findChild<QTreeWidget *>(S("lv")); }
    // The shown cells of every line, "|"-joined.
    QStringList lines()
    {
        QStringList out;
        QTreeWidget *lv = list();
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 1; c < lv->columnCount(); ++c)
                cells << lv->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
};

TEST_F(ReferenceList, AnEmptyStockListsNothing)
{
    LIndex &window = open();
    EXPECT_EQ(window.windowTitle(), S("Reference List"));
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    QStringList headers;
    for (int c = 0; c < list()->columnCount(); ++c)
        headers << list()->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{QString(), S("Reference"), S("Network"), S("Denomination"), S("Date Loaded"),
                                    S("Printed By"), S("Re-printed By")}));
    EXPECT_TRUE(list()->isColumnHidden(0));
    // "Delete" lies below the visible area.
    EXPECT_GE(window.findChild<QWidget *>(S("gxbutton1"))->y(), window.height());
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(ReferenceList, EveryBatchOncePerPrintState)
{
    // AIRTEL "C": voucher 1 unused, 2..3 printed (the second slot of the
    // first row is the first printed voucher), 4..5 unused.
    ASSERT_EQ(loadBatch(folder, S("AIRTEL"), S("C"), 5), 5);
    printRange(folder, S("AIRTEL"), S("C"), 2, 3, S("Ada"));
    // ETISALAT "E": nothing printed.
    ASSERT_EQ(loadBatch(folder, S("ETISALAT"), S("E"), 3, "200"), 3);
    // MTN "A": all printed, voucher 1 re-printed; MTN "B": 1..4 printed, the
    // re-print of voucher 3 does not touch the batch's first printed voucher.
    ASSERT_EQ(loadBatch(folder, S("MTN"), S("A"), 12), 12);
    printRange(folder, S("MTN"), S("A"), 1, 12, S("Bola"));
    ASSERT_EQ(loadBatch(folder, S("MTN"), S("B"), 11, "100", 101), 11);
    printRange(folder, S("MTN"), S("B"), 1, 4, S("Cyd"));
    {
        auto connection = folder.connect();
        ledger::VoucherSet a;
        a.add(S("MTN"), S("A"), {1});
        ledger::markReprinted(*connection, a, S("Dee"));
        ledger::VoucherSet b;
        b.add(S("MTN"), S("B"), {3});
        ledger::markReprinted(*connection, b, S("Dee"));
    }
    const QString date = ledger::loadDateText(QDate(2026, 12, 12)) + S(" - ") + ledger::loadTimeText(QTime(14, 5, 9));
    open();
    const QStringList expected = {
        S("C|AIRTEL|N100|") + date + S("|Ada|Not Reprinted"),
        S("C|AIRTEL|N100|") + date + S("|Not Printed|Not Reprinted"),
        S("E|ETISALAT|N200|") + date + S("|Not Printed|Not Reprinted"),
        S("A|MTN|N100|") + date + S("|Bola|Dee"),
        S("B|MTN|N100|") + date + S("|Cyd|Not Reprinted"),
        S("B|MTN|N100|") + date + S("|Not Printed|Not Reprinted"),
    };
    EXPECT_EQ(lines(), expected);
    // The hidden cell holds the row of the line's voucher.
    EXPECT_EQ(list()->topLevelItem(0)->text(0),
              folder.scalar(S("SELECT id FROM LoadedPin WHERE indexrt='C' AND counta1=2")).toString());
    EXPECT_FALSE(list()->topLevelItem(0)->icon(1).isNull());

    // Activated again (a modal window over it closed): the same lines, once.
    win::activate(&LIndex::instance());
    EXPECT_EQ(lines(), expected);

    // Clicks on a line and on "Delete" change nothing.
    QTreeWidget *lv = list();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(1)).center());
    QTest::mouseClick(LIndex::instance().findChild<QWidget *>(S("gxbutton1")), Qt::LeftButton);
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(vouchers(folder).size(), 31);
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

// After a flush of printed stock the batch's remaining line starts at its
// first unused voucher, even where that voucher's row lost its first slot.
TEST_F(ReferenceList, FlushedSlotsArePassedOver)
{
    ASSERT_EQ(loadBatch(folder, S("GLO"), S("G"), 6), 6);
    printRange(folder, S("GLO"), S("G"), 1, 1, S("Ada"));
    {
        auto connection = folder.connect();
        ledger::flush(*connection, ledger::kPrinted, ledger::FlushScope::batchOf(S("GLO"), S("G")));
    }
    open();
    const QString date = ledger::loadDateText(QDate(2026, 12, 12)) + S(" - ") + ledger::loadTimeText(QTime(14, 5, 9));
    EXPECT_EQ(lines(), QStringList{S("G|GLO|N100|") + date + S("|Not Printed|Not Reprinted")});
}

TEST_F(ReferenceList, CloseUnloads)
{
    LIndex &window = open();
    QTest::mouseClick(window.findChild<QWidget *>(S("gxbutton2")), Qt::LeftButton);
    EXPECT_FALSE(LIndex::isLoaded());
}

} // namespace
