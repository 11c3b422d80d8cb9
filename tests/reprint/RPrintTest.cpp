// The re-print window driven as the operator drives it: the activation's
// batch and counts, the batch list, the paper box, the range boxes and
// spinners, and the re-print job up to the hand-off to the output dialog.
#include "LoadWriter.h"
#include "ReprintFixture.h"
#include "VoucherSheets.h"

#include "LoadJob.h"
#include "PrintVouchers.h"
#include "Session.h"
#include "VoucherSheetsFixture.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QSet>
#include <QTest>

using namespace reprint_fixture;
using namespace testing_support;
using sheets_fixture::loadBatch;
using sheets_fixture::pinOf;

namespace {

// The title every message of the re-print window carries; tests compare each message's title to
// it.
const QString kTitle = S("Recharge Cards Re-Print Window");

// The date a load of that day stores.
QString storedDate(int year, int month, int day)
{
    // The text comes from ledger::loadDateText, so a test that rewrites ldate stores the same form
    // a load of that day would store.
    return ledger::loadDateText(QDate(year, month, day));
}

} // namespace

TEST_F(ReprintWindow, ActivationProposesTheNewestPrintedBatchAndCountsIt)
{
    // Per case: the network to open, its load steps, and the values expected on activation. These
    // are the heading (Label8), the proposed batch (Combo1), the highest printed number (Text1),
    // the highest number of the batch (Text2), the unprinted count (Text3) and the load date
    // (Label12). For example, B1 with 1 to 20 of 100 printed gives 20, 100 and 80.
    const struct {
        const char *what;
        const char *network;
        std::function<void(const TempAppFolder &)> load;
        const char *heading, *batch, *text1, *text2, *text3, *date;
    } cases[] = {
        {"one batch, 1 to 20 of 100 printed", "MTN",
         [](const TempAppFolder &f) {
             loadBatch(f, S("MTN"), S("B1"), 1, 100);
             markPrinted(f, S("MTN"), S("B1"), numbers(1, 20));
         },
         " Voucher To Print: MTN", "B1", "20", "100", "80", "12/12/2026"},
        {"9MOBILE heading, stored code kept", "ETISALAT",
         [](const TempAppFolder &f) {
             // The heading names the network 9MOBILE, while the batch box keeps the stored
             // ETISALAT batch E1.
             loadBatch(f, S("ETISALAT"), S("E1"), 1, 10);
             markPrinted(f, S("ETISALAT"), S("E1"), numbers(1, 4));
         },
         " Voucher To Print: 9MOBILE", "E1", "4", "10", "6", "12/12/2026"},
        {"printed in second slots only", "GLO",
         [](const TempAppFolder &f) {
             loadBatch(f, S("GLO"), S("G1"), 1, 10);
             // Only 2 and 4 are printed. Text1 is therefore the highest printed number, 4, not the
             // count, and Text3 is 10 - 2 = 8.
             markPrinted(f, S("GLO"), S("G1"), {2, 4});
         },
         " Voucher To Print: GLO", "G1", "4", "10", "8", "12/12/2026"},
        {"two printed batches: the newer", "AIRTEL",
         [](const TempAppFolder &f) {
             loadBatch(f, S("AIRTEL"), S("A1"), 1, 30);
             markPrinted(f, S("AIRTEL"), S("A1"), numbers(1, 30));
             makeOlder(f, S("A1"));
             loadBatch(f, S("AIRTEL"), S("A2"), 1, 12);
             // A2's load date is rewritten, and Label12 then shows that date in day/month/year
             // order.
             f.exec(S("UPDATE LoadedPin SET ldate=?, ldate1=? WHERE indexrt='A2'"),
                    {storedDate(2026, 3, 5), storedDate(2026, 3, 5)});
             markPrinted(f, S("AIRTEL"), S("A2"), numbers(1, 6));
         },
         " Voucher To Print: AIRTEL", "A2", "6", "12", "6", "05/03/2026"},
        {"newest batch not printed yet: the last printed one", "STARCOMMS",
         [](const TempAppFolder &f) {
             loadBatch(f, S("STARCOMMS"), S("S1"), 1, 8);
             markPrinted(f, S("STARCOMMS"), S("S1"), numbers(1, 8));
             makeOlder(f, S("S1"));
             loadBatch(f, S("STARCOMMS"), S("S2"), 1, 8);
             markPrinted(f, S("STARCOMMS"), S("S2"), numbers(1, 2));
             makeOlder(f, S("S2"));
             // S3 is the newest load but has nothing printed, so S2, the newest printed batch, is
             // proposed. S1 is printed whole and older.
             loadBatch(f, S("STARCOMMS"), S("S3"), 1, 50);
         },
         " Voucher To Print: STARCOMMS", "S2", "2", "8", "6", "12/12/2026"},
    };
    // Every case runs on the same folder and adds to what earlier cases loaded. Each case uses its
    // own network, so earlier batches do not change its counts.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.load(folder);
        reopen(S(c.network));
        EXPECT_TRUE(RPrint::instance().isVisible());
        EXPECT_TRUE(services.messages.shown.isEmpty());
        EXPECT_EQ(text("Label8"), S(c.heading));
        EXPECT_EQ(text("Combo1"), S(c.batch));
        EXPECT_EQ(text("Text1"), S(c.text1));
        EXPECT_EQ(text("Text2"), S(c.text2));
        EXPECT_EQ(text("Text3"), S(c.text3));
        EXPECT_EQ(text("Label12"), S(c.date));
        // The range boxes start at 1 to 10, and Label10 counts those ten whatever the batch size;
        // both ticks start clear.
        EXPECT_EQ(text("TextF"), S("1"));
        EXPECT_EQ(text("TextT"), S("10"));
        EXPECT_EQ(text("Label10"), S("10 vouchers"));
        EXPECT_FALSE(tick("Check1")->isChecked());
        EXPECT_FALSE(tick("Check2")->isChecked());
    }
}

TEST_F(ReprintWindow, ANetworkWithNothingPrintedIsToldSoAndTheWindowCloses)
{
    // VISAFONE has a batch but nothing printed, and ETISALAT has none at all. The printed MTN
    // batch shows that another network's printed vouchers do not count.
    loadBatch(folder, S("VISAFONE"), S("V1"), 1, 10);
    loadBatch(folder, S("MTN"), S("B1"), 1, 10);
    markPrinted(folder, S("MTN"), S("B1"), numbers(1, 2));
    for (const char *network : {"VISAFONE", "ETISALAT"}) {
        // The window is not left loaded, and exactly one exclamation message names the network.
        // Messages are cleared so the next network's count starts at zero.
        reopen(S(network), false);
        EXPECT_FALSE(RPrint::isLoaded()) << network;
        ASSERT_EQ(services.messages.shown.size(), 1) << network;
        EXPECT_EQ(services.messages.last().text,
                  S("No previously printed ") + S(network) + S(" PINs available for re-printing!"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
        EXPECT_EQ(services.messages.last().title, kTitle);
        services.messages.clear();
    }
}

TEST_F(ReprintWindow, TheBatchListHoldsThePrintedBatchesAndAPickedBatchStays)
{
    // E1 is printed and made older, E0 is loaded but never printed, E2 is the newest with two
    // printed, and G1 belongs to another network. Activation proposes E2.
    loadBatch(folder, S("ETISALAT"), S("E1"), 1, 40);
    folder.exec(S("UPDATE LoadedPin SET ldate=?, ldate1=? WHERE indexrt='E1'"),
                {storedDate(2026, 1, 9), storedDate(2026, 1, 9)});
    markPrinted(folder, S("ETISALAT"), S("E1"), numbers(1, 24));
    makeOlder(folder, S("E1"));
    loadBatch(folder, S("ETISALAT"), S("E0"), 1, 4); // loaded later, never printed
    makeOlder(folder, S("E0"));
    loadBatch(folder, S("ETISALAT"), S("E2"), 1, 10);
    markPrinted(folder, S("ETISALAT"), S("E2"), numbers(1, 2));
    loadBatch(folder, S("GLO"), S("G1"), 1, 10);
    markPrinted(folder, S("GLO"), S("G1"), numbers(1, 10));
    reopen(S("ETISALAT"));
    EXPECT_EQ(text("Combo1"), S("E2"));

    // Entering the box reads the list anew and empties the choice.
    auto *combo = control<QComboBox>("Combo1");
    // Entering the box with the mouse refills it with this network's printed batches only, leaving
    // out E0 and G1. It also clears the shown batch and its date.
    combo->setFocus(Qt::MouseFocusReason);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{S("E1"), S("E2")}));
    EXPECT_EQ(text("Combo1"), QString());
    EXPECT_EQ(text("Label12"), QString());

    // Picking a batch reloads its counts: 24 of 40 printed gives Text1 24 and Text3 16. The
    // heading switches to the stored network name with Re-print.
    pickBatch(S("E1"));
    EXPECT_EQ(text("Label8"), S(" Voucher To Re-print: ETISALAT"));
    EXPECT_EQ(text("Label12"), S("09/01/2026"));
    EXPECT_EQ(text("Text2"), S("40"));
    EXPECT_EQ(text("Text1"), S("24"));
    EXPECT_EQ(text("Text3"), S("16"));

    // A job, then the activation that follows it: the picked batch stays.
    choosePaper(S("Plain Paper (20/page)"));
    // RE-PRINT ALL counts the batch's 24 printed vouchers.
    ensureTicked("Check1");
    EXPECT_EQ(text("Label10"), S("24 vouchers"));
    // Two rounds show that the batch kept through one job's activation serves the next job too.
    // After activation the heading is back to the Print form with 9MOBILE.
    for (int round = 0; round < 2; ++round) {
        clickPrint();
        ASSERT_EQ(jobs.size(), round + 1) << services.messages.texts().join(S("\n")).toStdString();
        EXPECT_EQ(jobs.last().batch, S("E1"));
        EXPECT_EQ(voucherList(jobs.last().selection.vouchers).size(), 24);
        win::activate(&RPrint::instance());
        EXPECT_EQ(text("Combo1"), S("E1"));
        EXPECT_EQ(text("Label12"), S("09/01/2026"));
        EXPECT_EQ(text("Label8"), S(" Voucher To Print: 9MOBILE"));
        EXPECT_EQ(text("Text1"), S("24"));
    }

    // Leaving the box without a pick leaves no batch, which the job refuses
    // before anything else but the paper type.
    combo->setFocus(Qt::MouseFocusReason);
    // Tabbing away from the emptied box leaves no batch chosen. The paper type is already set, so
    // the missing batch is the refusal shown.
    control<QWidget>("gxbutton2")->setFocus(Qt::TabFocusReason);
    clickPrint();
    // No third job is handed on, the focus returns to the batch box, and its two entries stay.
    EXPECT_EQ(jobs.size(), 2);
    EXPECT_EQ(services.messages.last().text, S("Select Index number of card to reprint."));
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->count(), 2);
}

TEST_F(ReprintWindow, ATypedOrPastedBatchReferenceIsIgnored)
{
    loadBatch(folder, S("MTN"), S("B1"), 1, 10);
    markPrinted(folder, S("MTN"), S("B1"), numbers(1, 10));
    makeOlder(folder, S("B1"));
    loadBatch(folder, S("MTN"), S("B2"), 1, 10);
    markPrinted(folder, S("MTN"), S("B2"), numbers(1, 4));
    // B2 is proposed because it is the newest printed batch; B1 is older and printed whole.
    reopen();
    ASSERT_EQ(text("Combo1"), S("B2"));
    auto *combo = control<QComboBox>("Combo1");
    // Typed into the box as it stands (the keys reach it without the focus
    // handling), and pasted.
    QTest::keyClicks(combo->lineEdit(), S("B1"));
    // A backspace and then a paste of a text holding quotes follow the typed keys; none of them
    // changes the shown batch.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QApplication::clipboard()->setText(S("B1' OR '1'='1"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text("Combo1"), S("B2"));
    choosePaper(S("Plain Paper (10/page)"));
    ensureTicked("Check1");
    // The job still takes batch B2 and exactly its four printed vouchers, in number order.
    clickPrint();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().batch, S("B2"));
    EXPECT_EQ(voucherList(jobs.first().selection.vouchers),
              (QStringList{S("B2:1"), S("B2:2"), S("B2:3"), S("B2:4")}));
}

TEST_F(ReprintWindow, PaperBoxAndTicks)
{
    // 1 to 10 and 15 to 20 are printed. Text1 is 20, the highest printed number, while the printed
    // count is 16.
    loadBatch(folder, S("MTN"), S("B1"), 1, 30);
    markPrinted(folder, S("MTN"), S("B1"), numbers(1, 10) + numbers(15, 20));
    reopen();
    ASSERT_EQ(text("Text1"), S("20"));
    EXPECT_EQ(control<QGroupBox>("Frame3")->title(), S("Quantity Specification"));

    // Entering the box unticks both and offers the eight types, none chosen.
    ensureTicked("Check2");
    auto *paper = control<QComboBox>("Combo2");
    // Check2 was ticked just before, so the untick on entry can be seen. The box lists
    // printing::paperTypes() with no current item.
    paper->setFocus(Qt::MouseFocusReason);
    QStringList items;
    for (int i = 0; i < paper->count(); ++i)
        items << paper->itemText(i);
    EXPECT_EQ(items, printing::paperTypes());
    EXPECT_EQ(paper->currentIndex(), -1);
    EXPECT_FALSE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());

    // RE-PRINT ALL shows the printed vouchers, a count, not the last number.
    ensureTicked("Check1");
    EXPECT_EQ(text("Label10"), S("16 vouchers"));
    // RE-PRINT ALL disables the From box.
    EXPECT_FALSE(box("TextF")->isEnabled());

    // 33/page re-prints whole batches only.
    choosePaper(S("Plain Paper (33/page)"));
    // Choosing 33/page keeps RE-PRINT ALL ticked and disables PRINT RANGE and all four range
    // controls.
    EXPECT_TRUE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());
    EXPECT_FALSE(tick("Check2")->isEnabled());
    for (const char *name : {"TextF", "TextT", "UpDownF", "UpDownT"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(text("Label10"), S("16 vouchers"));
    clickPrint();
    ASSERT_EQ(jobs.size(), 1);
    // A whole-batch re-print on 33/page is handed on in Print mode and reads the Suppl table.
    EXPECT_EQ(jobs.first().printMode, S("Print"));
    EXPECT_EQ(jobs.first().selection.table, ledger::Table::Suppl);

    // Another type afterwards unticks RE-PRINT ALL and offers the range again.
    paper->setCurrentIndex(paper->findText(S("Plain Paper (52/page)")));
    // Switching away from 33/page unticks RE-PRINT ALL. Ticking PRINT RANGE then enables the four
    // controls, and the label counts From 1 to To 10.
    EXPECT_FALSE(tick("Check1")->isChecked());
    EXPECT_TRUE(tick("Check2")->isEnabled());
    ensureTicked("Check2");
    for (const char *name : {"TextF", "TextT", "UpDownF", "UpDownT"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(text("Label10"), S("10 vouchers"));

    // Ticking RE-PRINT ALL while PRINT RANGE is ticked leaves the range
    // controls enabled; unticking it leaves them disabled.
    ensureTicked("Check1");
    // Ticking RE-PRINT ALL unticks PRINT RANGE but leaves TextF enabled.
    EXPECT_FALSE(tick("Check2")->isChecked());
    EXPECT_TRUE(box("TextF")->isEnabled());
    // Clicked at x = 5, mid-height, on the box's left end. Unticking RE-PRINT ALL disables TextF,
    // and the count stays 10.
    QTest::mouseClick(tick("Check1"), Qt::LeftButton, {}, QPoint(5, tick("Check1")->height() / 2));
    EXPECT_FALSE(box("TextF")->isEnabled());
    EXPECT_EQ(text("Label10"), S("10 vouchers"));
}

TEST_F(ReprintWindow, RangeBoxesAndSpinnersKeepTheirBounds)
{
    // Highest number 20, highest printed 12.
    loadBatch(folder, S("MTN"), S("B1"), 1, 20);
    // Batch of 20 with 1 to 12 printed, so the highest number is 20 and the highest printed is 12.
    // Every case reopens the window on this state.
    markPrinted(folder, S("MTN"), S("B1"), numbers(1, 12));
    // The one action a case takes: type into a box, press a spinner arrow, or give From the focus.
    enum Action { TypeFrom, TypeTo, FromDown, FromUp, ToDown, ToUp, EnterFrom };
    // Each case sets From and To, may tick RE-PRINT ALL, and takes one action. It then expects the
    // new From and To, the Label10 text, and whether PRINT RANGE ends ticked.
    const struct {
        const char *what;
        const char *from, *to; // set before, as the program writes them
        bool allTicked;
        Action action;
        const char *typed;
        const char *newFrom, *newTo, *count;
        bool rangeTicked;
    } cases[] = {
        {"From typed 0", "5", "10", false, TypeFrom, "0", "1", "10", "6 vouchers", true},
        {"From typed -5", "5", "10", false, TypeFrom, "-5", "1", "10", "6 vouchers", true},
        {"From typed abc", "5", "10", false, TypeFrom, "abc", "1", "10", "6 vouchers", true},
        {"To typed 1 (of 15)", "3", "10", false, TypeTo, "1", "3", "4", "2 vouchers", true},
        {"To typed past the highest", "3", "10", false, TypeTo, "25", "3", "20", "18 vouchers", true},
        {"From above To", "5", "10", false, TypeTo, "3", "5", "3", "-1 vouchers", true},
        {"To down below From", "5", "3", false, ToDown, "", "5", "6", "2 vouchers", false},
        {"To down at From + 2", "5", "7", false, ToDown, "", "5", "6", "2 vouchers", false},
        {"To down above From + 2", "5", "8", false, ToDown, "", "5", "7", "3 vouchers", true},
        {"To up stops at the last printed", "5", "12", false, ToUp, "", "5", "12", "8 vouchers", false},
        {"To up below the last printed", "5", "11", false, ToUp, "", "5", "12", "8 vouchers", true},
        {"From up at the highest", "20", "20", false, FromUp, "", "20", "20", "1 vouchers", false},
        {"From up past the highest", "30", "20", false, FromUp, "", "20", "20", "1 vouchers", false},
        {"From up", "5", "10", false, FromUp, "", "6", "10", "5 vouchers", true},
        {"From down at 1", "1", "10", false, FromDown, "", "1", "10", "10 vouchers", false},
        {"From down", "5", "10", false, FromDown, "", "4", "10", "7 vouchers", true},
        {"From down with RE-PRINT ALL", "5", "10", true, FromDown, "", "4", "10", "7 vouchers", false},
        {"Entering From", "5", "10", false, EnterFrom, "", "5", "10", "6 vouchers", true},
        {"Entering From with RE-PRINT ALL", "5", "10", true, EnterFrom, "", "5", "10", "12 vouchers", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening returns the window to its activation state, so no case sees the ticks or boxes
        // of the one before.
        reopen();
        ASSERT_EQ(text("Text2"), S("20"));
        ASSERT_EQ(text("Text1"), S("12"));
        box("TextF")->setText(S(c.from));
        box("TextT")->setText(S(c.to));
        // With RE-PRINT ALL ticked the range controls are re-enabled by hand. From Down then still
        // lowers From from 5 to 4 (count 7) while PRINT RANGE stays clear, and entering From
        // counts the 12 printed vouchers instead of the range.
        if (c.allTicked) {
            ensureTicked("Check1");
            // The spinners are disabled while RE-PRINT ALL holds; the rules
            // still apply to a press that reaches them.
            for (const char *name : {"TextF", "TextT", "UpDownF", "UpDownT"})
                control<QWidget>(name)->setEnabled(true);
        }
        // Label10 before the action, printed when a TypeFrom case fails.
        const QString before = text("Label10");
        switch (c.action) {
        case TypeFrom: typeInto("TextF", S(c.typed)); break;
        case TypeTo: typeInto("TextT", S(c.typed)); break;
        case FromDown: clickArrow("UpDownF", "Down"); break;
        case FromUp: clickArrow("UpDownF", "Up"); break;
        case ToDown: clickArrow("UpDownT", "Down"); break;
        case ToUp: clickArrow("UpDownT", "Up"); break;
        case EnterFrom: box("TextF")->setFocus(Qt::MouseFocusReason); break;
        }
        // Worked cases: typing 25 into To clamps it to the highest number 20, giving 20 - 3 + 1 =
        // 18. To Up at 12, the highest printed, stays 12. With From 5 over To 3, the count is 3 -
        // 5 + 1 = -1.
        EXPECT_EQ(text("TextF"), S(c.newFrom));
        EXPECT_EQ(text("TextT"), S(c.newTo));
        // A From that becomes "1" leaves the label as its last change left it.
        if (c.action == TypeFrom)
            EXPECT_EQ(text("Label10"), S(c.count)) << "before: " << before.toStdString();
        else
            EXPECT_EQ(text("Label10"), S(c.count));
        // Presses at a bound end with PRINT RANGE clear: From Down at 1, From Up at 20 or 30, and
        // To Up at 12. So do the To Down cases that land on From + 1; To Down from 8 to 7 ticks
        // it.
        EXPECT_EQ(tick("Check2")->isChecked(), c.rangeTicked);
    }
}

TEST_F(ReprintWindow, ClampsOfTheToBoxEndOnABatchOfOne)
{
    // A batch of one printed voucher: the highest number and the highest printed are both 1.
    loadBatch(folder, S("VISAFONE"), S("V1"), 1, 1);
    markPrinted(folder, S("VISAFONE"), S("V1"), {1});
    reopen(S("VISAFONE"));
    ASSERT_EQ(text("Text2"), S("1"));
    ASSERT_EQ(text("Text1"), S("1"));
    // Whatever is typed, To may only end at 1 or 2.
    for (const char *typed : {"5", "0", "1", "abc"}) {
        typeInto("TextT", S(typed));
        const qint64 to = text("TextT").toLongLong();
        EXPECT_TRUE(to == 1 || to == 2) << typed << " -> " << text("TextT").toStdString();
    }
    // Alternating up and down presses on both spinners keep To between 1 and 2.
    for (const char *arrow : {"Up", "Down", "Up", "Down"}) {
        clickArrow("UpDownT", arrow);
        clickArrow("UpDownF", arrow);
        const qint64 to = text("TextT").toLongLong();
        EXPECT_TRUE(to >= 1 && to <= 2) << arrow << " -> " << text("TextT").toStdString();
    }

    // The one voucher re-prints on the range's paper, its partner slot empty.
    box("TextF")->setText(S("1"));
    // To 2 lies past the batch's one voucher, yet the job takes only V1:1, and its caption counts
    // 1 unit.
    box("TextT")->setText(S("2"));
    choosePaper(S("Plain Paper (10/page)"));
    ensureTicked("Check2");
    clickPrint();
    ASSERT_EQ(jobs.size(), 1) << services.messages.texts().join(S("\n")).toStdString();
    EXPECT_EQ(voucherList(jobs.first().selection.vouchers), QStringList{S("V1:1")});
    EXPECT_EQ(jobs.first().caption, S("VISAFONE Vouchers @ N100.00 - 1 units."));
}

TEST_F(ReprintWindow, EveryPaperTypeShowsExactlyThePrintedVouchersInScope)
{
    // A batch printed partly, out of number order, as mixed paper types and
    // ranges leave it; a second batch of the network printed whole.
    loadBatch(folder, S("GLO"), S("G1"), 1, 30);
    // Printed out of a run. Within 2 to 13 this leaves 2, 3, 7, 10, 11, 12 and 13, seven vouchers.
    const QVector<qint64> printed = {1, 2, 3, 7, 10, 11, 12, 13, 17, 22, 23, 24, 25, 29};
    markPrinted(folder, S("GLO"), S("G1"), printed);
    makeOlder(folder, S("G1"));
    loadBatch(folder, S("GLO"), S("G2"), 1, 30);
    // G2 is newer and printed whole; G1 is picked so that its partial state is what each job
    // reads.
    markPrinted(folder, S("GLO"), S("G2"), numbers(1, 30));
    reopen(S("GLO"));
    pickBatch(S("G1"));
    // Text1 is 29, the highest printed number of G1, not 30.
    ASSERT_EQ(text("Text1"), S("29"));

    for (const QString &paper : printing::paperTypes()) {
        // Each paper type is tried as a whole-batch job and as a 2 to 13 range job. jobs.takeFirst
        // empties the list, so each round expects exactly one new job.
        for (const bool all : {true, false}) {
            SCOPED_TRACE((paper + (all ? S(" all") : S(" 2 to 13"))).toStdString());
            choosePaper(paper);
            QStringList expected;
            if (all) {
                ensureTicked("Check1");
                for (qint64 n : printed)
                    expected << QStringLiteral("G1:%1").arg(n);
            } else {
                if (paper == printing::kPlain33)
                    continue; // 33/page re-prints whole batches only
                ensureTicked("Check2");
                box("TextF")->setText(S("2"));
                box("TextT")->setText(S("13"));
                for (qint64 n : printed)
                    if (n >= 2 && n <= 13)
                        expected << QStringLiteral("G1:%1").arg(n);
            }
            clickPrint();
            ASSERT_EQ(jobs.size(), 1) << services.messages.texts().join(S("\n")).toStdString();
            const printing::VoucherJob job = jobs.takeFirst();
            EXPECT_EQ(voucherList(job.selection.vouchers), expected);
            EXPECT_EQ(job.selection.table, printing::voucherTable(paper));
            // Whole-batch jobs go out in Print mode and range jobs in RPrint mode. Both are marked
            // reprint and carry batch G1, and the caption counts the selected vouchers.
            EXPECT_EQ(job.printMode, all ? S("Print") : S("RPrint"));
            EXPECT_TRUE(job.reprint);
            EXPECT_EQ(job.batch, S("G1"));
            EXPECT_EQ(job.caption, QStringLiteral("GLO Vouchers @ N100.00 - %1 units.").arg(expected.size()));
            EXPECT_EQ(job.messageTitle, kTitle);

            // The sheets hold exactly those PINs; every other slot is empty.
            const auto rows = ledger::readSheetRows(*folder.connect(), job.selection, 0,
                                                      int(job.selection.rows.size()));
            // Every RPin column of every row is read, whatever its slot suffix. Only non-blank
            // values are kept, since empty slots hold a blank.
            QStringList pins;
            for (const auto &row : rows.rows)
                for (int c = 0; c < rows.columns.size(); ++c)
                    if (rows.columns.at(c).startsWith(S("RPin"), Qt::CaseInsensitive)
                        && row.at(c).toString().trimmed().size() > 0)
                        pins << row.at(c).toString();
            // Expected PINs come from pinOf with the number after the colon of each G1:n entry.
            // Both lists are sorted, so the test compares which PINs appear and how often, not
            // their sheet order.
            QStringList expectedPins;
            for (const QString &v : expected)
                expectedPins << pinOf(S("G1"), v.section(QLatin1Char(':'), 1).toInt());
            std::sort(pins.begin(), pins.end());
            std::sort(expectedPins.begin(), expectedPins.end());
            EXPECT_EQ(pins, expectedPins);
        }
    }

    // A range beyond the printed vouchers is refused, and nothing is handed on.
    choosePaper(S("Plain Paper (20/page)"));
    ensureTicked("Check2");
    box("TextF")->setText(S("26"));
    box("TextT")->setText(S("28"));
    box("TextT")->setText(S("27"));
    // 26 to 27 holds no printed G1 voucher, since 25 and 29 are the nearest printed. The job is
    // refused with a critical message, and no job is handed on.
    clickPrint();
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_EQ(services.messages.last().text, S("No printed vouchers of batch G1 lie within this range."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, kTitle);
}

TEST_F(ReprintWindow, BadInputInEveryBoxChangesNothing)
{
    loadBatch(folder, S("MTN"), S("B1"), 1, 40);
    markPrinted(folder, S("MTN"), S("B1"), numbers(1, 40));
    // The state of the database to compare after the bad inputs, together with the re-printer
    // names read next.
    const QString before = snapshotBesidesReprinter(folder);
    // RPrintedby and RPrintedby1 of every LoadedPin row, joined into one text. IFNULL keeps a row
    // whose RPrintedby1 is NULL, because || with NULL gives NULL and group_concat drops NULLs.
    const QString reprinters =
        folder.connect()->query(S("SELECT group_concat(RPrintedby || '/' || IFNULL(RPrintedby1, '')) FROM LoadedPin"))
            .rows.at(0).at(0).toString();
    reopen();
    choosePaper(S("Plain Paper (10/page)"));
    ensureTicked("Check2");
    const struct {
        const char *from, *to;
        const char *focus;
    } cases[] = {
        {"1 or 1=1", "4", "TextF"},   {"5'", "6", "TextF"},
        {"1", "4; DELETE FROM LoadedPin", "TextT"},
        {"", "4", "TextF"},           {"1", "", "TextT"},
        {"2.5", "4", "TextF"},        {"1", "1e3", "TextT"},
        {"1", "99999999999999999999", "TextT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from + std::string(" / ") + c.to);
        // Messages are cleared each round, so exactly one refusal per case is counted.
        services.messages.clear();
        // The program writes the text, as a paste would leave it; the change
        // rules may clamp a value, what is left must still be refused.
        const QSignalBlocker quietFrom(box("TextF"));
        const QSignalBlocker quietTo(box("TextT"));
        box("TextF")->setText(S(c.from));
        box("TextT")->setText(S(c.to));
        clickPrint();
        // Each case is refused with printing::kNotAWholeNumber: a decimal, an exponent, an empty
        // box, a number past the qint64 range, and texts with extra words. The focus goes to the
        // box named in the case.
        EXPECT_TRUE(jobs.isEmpty());
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, printing::kNotAWholeNumber);
        EXPECT_EQ(services.messages.last().title, kTitle);
        EXPECT_TRUE(control<QWidget>(c.focus)->hasFocus());
    }
    // Typed through the change rules, junk becomes a number the job takes.
    typeInto("TextF", S("x1"));
    typeInto("TextT", S("'; --"));
    // Through the change rules, x1 becomes 1 in From and the quoted text becomes 2 in To, values
    // the job would take.
    EXPECT_EQ(text("TextF"), S("1"));
    EXPECT_EQ(text("TextT"), S("2"));
    // Neither the refused jobs nor the typing changed the database or any re-printer name.
    EXPECT_EQ(snapshotBesidesReprinter(folder), before);
    EXPECT_EQ(folder.connect()
                  ->query(S("SELECT group_concat(RPrintedby || '/' || IFNULL(RPrintedby1, '')) FROM LoadedPin"))
                  .rows.at(0).at(0).toString(),
              reprinters);
}

TEST_F(ReprintWindow, AFailureBeforeTheHandOffEndsTheJobWithACriticalMessage)
{
    loadBatch(folder, S("MTN"), S("B1"), 1, 10);
    markPrinted(folder, S("MTN"), S("B1"), numbers(1, 10));
    reopen();
    choosePaper(S("Plain Paper (10/page)"));
    ensureTicked("Check1");

    // No company row.
    folder.exec(S("DELETE FROM institution"));
    // With the institution table empty, the job stops before the hand-off with one critical
    // message.
    clickPrint();
    EXPECT_TRUE(jobs.isEmpty());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, kTitle);

    // A closed connection.
    folder.exec(S("INSERT INTO institution (cname, clocation) VALUES ('Ade', 'Ikeja')"));
    // A company row is restored first, so only the closed connection makes the next attempt fail.
    app::AppConnection()->close();
    services.messages.clear();
    clickPrint();
    EXPECT_TRUE(jobs.isEmpty());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, kTitle);

    // The activation reconnects; the job then goes through.
    win::activate(&RPrint::instance());
    clickPrint();
    EXPECT_EQ(jobs.size(), 1);
}
