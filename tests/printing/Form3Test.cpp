// The print window driven as the operator drives it: activation counts,
// the offer to import, the tick boxes, range boxes and spinners, and the
// print job up to the hand-off to the output dialog.
#include "Form3.h"
#include "PrintVouchers.h"
#include "TestSupport.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "VoucherNumbers.h"
#include "WindowHelpers.h"
#include "gxbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace print_fixture {
// Adds the vouchers numbered first..last of one batch of a network, with the given load status.
// The window counts only kLatest batches; any other status stands for an older batch.
void insertBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first, int last,
                 const QString &lstatus);
// Marks the batch's vouchers up to upTo as printed. A batch of 1..100 marked up to 20 makes the
// window propose From 21 on activation.
void markPrinted(const TempAppFolder &folder, const QString &batch, int upTo);
// Text form of the folder's database. Tests take one before and one after printing to check that a
// refused or failed job changed nothing.
QString snapshot(const TempAppFolder &folder);
} // namespace print_fixture

using namespace print_fixture;

namespace {

// Title expected on every message box the window shows in these tests.
const QString kTitle = QStringLiteral("Recharge Cards Printing Window");
const QString kLatest = QStringLiteral("Latest");
// Shown with a Critical icon when activation finds nothing left to print, and again when a print
// is tried on a fully printed batch.
const QString kAllPrinted = QStringLiteral("All Loaded vouchers are printed! Consider Re-printing.");

// Finds the controls of the window's current instance by name.
template <class T = QWidget>
T *control(const char *name)
{
    // Looks the control up on Form3::instance() at each call, so after an unload it finds the
    // children of the new window. A missing control records a non-fatal failure naming it.
    T *found = Form3::instance().findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QLineEdit *box(const char *name)
{
    return control<QLineEdit>(name);
}

QCheckBox *tick(const char *name)
{
    return control<QCheckBox>(name);
}

QString text(const char *name)
{
    // Reads a line edit if one has the name, and otherwise a label. This lets one helper read both
    // the Text boxes and the Label captions.
    if (auto *edit = Form3::instance().findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    return control<QLabel>(name)->text();
}

// Shows the window for a network as the main window does and waits until
// its activation has counted.
Form3 &openWindow(const QString &network)
{
    // The heading label keeps its design text until activation has counted the vouchers. So the
    // wait below ends only once the counts are filled in, not merely when the window is active.
    Form3 &form = Form3::instance();
    form.setNetwork(network);
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return control<QLabel>("Label8")->text() != QLatin1String(" Voucher To Print: "); }));
    return form;
}

void choosePaper(const QString &paper)
{
    // Focus is given before the choice because entering the combo clears its choice and both
    // ticks. Focusing after setCurrentIndex would wipe the paper just chosen, and focusing again
    // when it already has focus is skipped for the same reason.
    auto *combo = control<QComboBox>("Combo2");
    if (!combo->hasFocus())
        combo->setFocus(Qt::MouseFocusReason);
    // The window lists eight paper types. findText returns -1 for a name not listed, which the
    // check after the choice catches.
    ASSERT_EQ(combo->count(), 8);
    combo->setCurrentIndex(combo->findText(paper));
    ASSERT_EQ(combo->currentText(), paper);
}

void clickPrint()
{
    // gxbutton1 is the print button; a mouse click runs the same handler the operator triggers.
    QTest::mouseClick(control<gxbutton>("gxbutton1"), Qt::LeftButton);
}

void clickArrow(const char *spinner, const char *arrow)
{
    // Each spinner holds two tool buttons named "Up" and "Down". The click goes to the named arrow
    // so the spinner's own step handler runs.
    QTest::mouseClick(control<QWidget>(spinner)->findChild<QToolButton *>(QString::fromLatin1(arrow)),
                      Qt::LeftButton);
}

// Ticks a check box by clicking it, unless it is ticked already.
void ensureTicked(const char *name)
{
    // The click lands 5 pixels from the left, on the indicator, so the box's click handlers run as
    // for the operator. A box already ticked is left alone because a click would untick it.
    if (!tick(name)->isChecked())
        QTest::mouseClick(tick(name), Qt::LeftButton, {}, QPoint(5, tick(name)->height() / 2));
    ASSERT_TRUE(tick(name)->isChecked()) << name;
}

// The fixture of the window tests: a fresh database, the services replaced
// and the output dialog replaced by a recorder of the jobs handed to it.
class PrintWindow : public ::testing::Test {
protected:
    // Any window left from an earlier test is unloaded first. The hook then stands in for the
    // output dialog, recording each job before calling onOutput so a test can act as the dialog.
    void SetUp() override
    {
        testing_support::unloadNow<Form3>();
        printing::setOutputHook([this](const printing::VoucherJob &job) {
            jobs.append(job);
            if (onOutput)
                onOutput(job);
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared before the fixture goes. Tests that do
        // not use the fixture install their own hook.
        printing::setOutputHook({});
        Form3::setImportOpener({});
        testing_support::unloadNow<Form3>();
    }

    // A fresh window on the network's vouchers, messages of the activation cleared.
    Form3 &reopen(const QString &network = QStringLiteral("MTN"))
    {
        // Unloading first makes the next instance() a new window. Messages and jobs from
        // activation or earlier cases are dropped so each check counts only what follows.
        testing_support::unloadNow<Form3>();
        Form3 &form = openWindow(network);
        services.messages.clear();
        jobs.clear();
        return form;
    }

    // Fake message boxes; messages records every box shown, and answers can be queued for the next
    // one.
    FakeServices services;
    TempAppFolder folder;
    QList<printing::VoucherJob> jobs;
    // Optional action run after each recorded job, empty unless a test sets it.
    std::function<void(const printing::VoucherJob &)> onOutput;
};

} // namespace

TEST(PrintWindowActivation, CountsTheLatestBatchAndProposesTheNextRange)
{
    // The values a case expects right after activation: the texts of the count and range boxes,
    // the count label, and the state of the two ticks.
    struct Expected {
        QString text1, text2, text3, textF, textT, label10;
        bool rangeTicked, allEnabled, countShown, allPrintedMessage;
    };
    // In the odd batch case the heading shows a name different from the network passed. The case
    // without a latest batch shows "11 vouchers", that is To 10 minus From 0 plus one, with From
    // later clamped to 1, while the label itself stays hidden.
    const struct {
        const char *what;
        QString network;
        std::function<void(const TempAppFolder &)> load;
        QString heading;
        Expected expected;
    } cases[] = {
        {"batch of 100, none printed", QStringLiteral("MTN"),
         [](const TempAppFolder &f) { insertBatch(f, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest); },
         QStringLiteral("MTN"),
         {"0", "100", "100", "1", "10", "", false, true, true, false}},
        {"same batch, 20 printed", QStringLiteral("MTN"),
         [](const TempAppFolder &f) {
             // Twenty printed out of 1..100 proposes 21..22, ticks PRINT RANGE, disables PRINT ALL
             // and counts 22-21+1 = 2 vouchers.
             insertBatch(f, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
             markPrinted(f, QStringLiteral("B1"), 20);
         },
         QStringLiteral("MTN"),
         {"20", "100", "80", "21", "22", "2 vouchers", true, false, true, false}},
        {"batch loaded from voucher 101", QStringLiteral("GLO"),
         [](const TempAppFolder &f) { insertBatch(f, QStringLiteral("GLO"), QStringLiteral("G1"), 101, 200, kLatest); },
         QStringLiteral("GLO"),
         {"100", "200", "100", "101", "102", "2 vouchers", true, false, true, false}},
        {"highest voucher printed", QStringLiteral("AIRTEL"),
         [](const TempAppFolder &f) {
             // With the top voucher printed, From and To both clamp to 100. The window counts 1
             // voucher and shows the all-printed message.
             insertBatch(f, QStringLiteral("AIRTEL"), QStringLiteral("A1"), 1, 100, kLatest);
             markPrinted(f, QStringLiteral("A1"), 100);
         },
         QStringLiteral("AIRTEL"),
         {"100", "100", "0", "100", "100", "1 vouchers", true, false, false, true}},
        {"odd batch, one voucher left", QStringLiteral("ETISALAT"),
         [](const TempAppFolder &f) {
             insertBatch(f, QStringLiteral("ETISALAT"), QStringLiteral("E1"), 1, 99, kLatest);
             markPrinted(f, QStringLiteral("E1"), 98);
         },
         QStringLiteral("9MOBILE"),
         {"98", "99", "1", "99", "99", "1 vouchers", true, false, true, false}},
        {"batch of one voucher", QStringLiteral("VISAFONE"),
         [](const TempAppFolder &f) { insertBatch(f, QStringLiteral("VISAFONE"), QStringLiteral("V1"), 1, 1, kLatest); },
         QStringLiteral("VISAFONE"),
         {"0", "1", "1", "1", "10", "", false, true, true, false}},
        {"rows, but none of a latest batch", QStringLiteral("STARCOMMS"),
         [](const TempAppFolder &f) {
             insertBatch(f, QStringLiteral("STARCOMMS"), QStringLiteral("S1"), 1, 10, QStringLiteral("Older"));
         },
         QStringLiteral("STARCOMMS"),
         {"0", "0", "0", "1", "10", "11 vouchers", true, true, false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Services and folder are local to each case because this test has no fixture; each case
        // starts from its own empty database.
        FakeServices services;
        TempAppFolder folder;
        c.load(folder);
        testing_support::unloadNow<Form3>();
        openWindow(c.network);

        // Each case below loads its own database, then opens a fresh window. From the expected
        // values, Text1 is the highest printed number, or one below the batch's first number when
        // none is printed. Text3 is Text2 minus Text1. For example, a batch of 1..100 with 20
        // printed gives 20, 100 and 80, and proposes From 21 and To 22.
        const Expected &e = c.expected;
        EXPECT_EQ(text("Label8"), QStringLiteral(" Voucher To Print: ") + c.heading);
        EXPECT_EQ(text("Text1"), e.text1);
        EXPECT_EQ(text("Text2"), e.text2);
        EXPECT_EQ(text("Text3"), e.text3);
        EXPECT_EQ(text("TextF"), e.textF);
        EXPECT_EQ(text("TextT"), e.textT);
        EXPECT_EQ(text("Label10"), e.label10);
        EXPECT_EQ(tick("Check2")->isChecked(), e.rangeTicked);
        EXPECT_FALSE(tick("Check1")->isChecked());
        EXPECT_EQ(tick("Check1")->isEnabled(), e.allEnabled);
        EXPECT_EQ(control<QLabel>("Label10")->isVisible(), e.countShown);
        // Only the cases with nothing left to print expect a message. Every other activation must
        // show none, and the failure lists what was shown.
        if (e.allPrintedMessage) {
            ASSERT_EQ(services.messages.shown.size(), 1);
            EXPECT_EQ(services.messages.last().text, kAllPrinted);
            EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
            EXPECT_EQ(services.messages.last().title, kTitle);
        } else {
            EXPECT_TRUE(services.messages.shown.isEmpty()) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
        }
        testing_support::unloadNow<Form3>();
    }
}

TEST(PrintWindowActivation, OfferToImportANetworkWithoutVouchers)
{
    // The window is opened once per answer to the import offer, checking both the Yes and the No
    // branch.
    for (const svc::Answer answer : {svc::Answer::Yes, svc::Answer::No}) {
        SCOPED_TRACE(answer == svc::Answer::Yes ? "Yes" : "No");
        FakeServices services;
        TempAppFolder folder;
        // Only the first network gets vouchers, so opening the window for the second finds none
        // and offers an import.
        insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 10, kLatest);
        // The queued answer is returned by the next message box, which is the import offer.
        services.messages.answerNext(answer);

        QWidget owner;
        int ownerActivations = 0;
        // The owner counts its activations: one when shown, and one more when the print window
        // closes back to it.
        win::onActivate(&owner, [&] { ++ownerActivations; });
        owner.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ownerActivations == 1; }));

        testing_support::unloadNow<Form3>();
        Form3 *form = &Form3::instance();
        QList<QWidget *> openedOver;
        bool windowClosedFirst = false;
        // The opener records the widget it was opened over and whether the print window was
        // already hidden at that moment.
        Form3::setImportOpener([&](QWidget *over) {
            openedOver << over;
            windowClosedFirst = !form->isVisible();
        });
        // openFor blocks, so every check after it sees the state after the window has closed.
        Form3::openFor(QStringLiteral("ETISALAT"), &owner); // returns when the window has closed

        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text,
                  QStringLiteral("No ETISALAT PINs available for printing!\r\n\r\nWould you import ETISALAT PINs now?"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
        EXPECT_EQ(services.messages.last().buttons, svc::Buttons::YesNo);
        EXPECT_EQ(services.messages.last().title, kTitle);
        EXPECT_FALSE(form->isVisible());
        if (answer == svc::Answer::Yes) {
            ASSERT_EQ(openedOver.size(), 1);
            EXPECT_EQ(openedOver.first(), &owner);
            EXPECT_TRUE(windowClosedFirst);
        } else {
            EXPECT_TRUE(openedOver.isEmpty());
        }
        // The main window recounts, and the next opening finds a new window.
        EXPECT_EQ(ownerActivations, 2);
        // instance() now builds a new window, so its Text2 shows the design value "0" rather than
        // any count.
        EXPECT_NE(&Form3::instance(), form);
        EXPECT_EQ(text("Text2"), QStringLiteral("0"));
        Form3::setImportOpener({});
        testing_support::unloadNow<Form3>();
    }
}

TEST_F(PrintWindow, OpenedForANetworkCountsAndClosesBackToTheOwner)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 40, kLatest);
    QWidget owner;
    int ownerActivations = 0;
    win::onActivate(&owner, [&] { ++ownerActivations; });
    owner.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerActivations == 1; }));

    QString countedTop;
    // The timer fires inside openFor's blocking loop. It waits for the count to appear, reads it,
    // then clicks gxbutton2 to close the window.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return Form3::instance().isVisible() && text("Text2") != QLatin1String("0"); }));
        countedTop = text("Text2");
        QTest::mouseClick(control<gxbutton>("gxbutton2"), Qt::LeftButton);
    });
    Form3::openFor(QStringLiteral("MTN"), &owner);
    // Forty vouchers loaded as 1..40 give a top number of 40.
    EXPECT_EQ(countedTop, QStringLiteral("40"));
    EXPECT_EQ(ownerActivations, 2);
    // These values are read from a new window, because closing unloaded the one that counted.
    EXPECT_EQ(text("Text2"), QStringLiteral("0")); // design values again
    EXPECT_EQ(text("TextT"), QStringLiteral("10"));
}

TEST_F(PrintWindow, EscapeClosesLikeClose)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 40, kLatest);
    Form3 *form = &reopen();
    // Escape hides the window and unloads it, as the close button does, so the next instance() is
    // a different object.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(&Form3::instance(), form);
}

TEST_F(PrintWindow, PaperTypeBoxStartsAfreshOnEveryVisit)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    markPrinted(folder, QStringLiteral("B1"), 20);
    reopen();
    // With printed vouchers the activation proposes a range, which ticks PRINT RANGE and disables
    // PRINT ALL.
    ASSERT_FALSE(tick("Check1")->isEnabled());
    ASSERT_TRUE(tick("Check2")->isChecked());

    auto *combo = control<QComboBox>("Combo2");
    // Entering the combo clears its choice to index -1 and unticks both boxes, even though
    // activation had ticked PRINT RANGE.
    combo->setFocus(Qt::TabFocusReason);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    EXPECT_EQ(listed, printing::paperTypes());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());

    // 52/page ticks PRINT ALL even after the first print has disabled it.
    choosePaper(printing::kPlain52);
    // The label shows 100, the Text2 value, although 20 of the vouchers are printed.
    EXPECT_TRUE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());
    EXPECT_TRUE(tick("Check2")->isEnabled());
    EXPECT_EQ(text("Label10"), QStringLiteral("100 vouchers"));

    // Leaving and coming back drops the choice and both ticks.
    control<QRadioButton>("Option1")->setFocus(Qt::BacktabFocusReason);
    combo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_FALSE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());

    // Papers other than 52/page tick nothing.
    choosePaper(QStringLiteral("Plain Paper (10/page)"));
    EXPECT_FALSE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());
}

TEST_F(PrintWindow, TickBoxesExcludeEachOtherAndSwitchTheRangeControls)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    reopen();
    // The window gives the first option button the focus when it opens.
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("Option1"));
    const auto rangeEnabled = [] {
        return box("TextF")->isEnabled() && box("TextT")->isEnabled() && control<QWidget>("UpDownF")->isEnabled()
               && control<QWidget>("UpDownT")->isEnabled();
    };
    const auto rangeDisabled = [] {
        return !box("TextF")->isEnabled() && !box("TextT")->isEnabled() && !control<QWidget>("UpDownF")->isEnabled()
               && !control<QWidget>("UpDownT")->isEnabled();
    };

    // With no print yet the range keeps its design values 1..10, so the count reads 10.
    ensureTicked("Check2");
    EXPECT_EQ(text("Label10"), QStringLiteral("10 vouchers"));
    EXPECT_TRUE(rangeEnabled());

    // PRINT ALL over PRINT RANGE: the nested untick of PRINT RANGE enables the range again.
    ensureTicked("Check1");
    EXPECT_FALSE(tick("Check2")->isChecked());
    EXPECT_EQ(text("Label10"), QStringLiteral("100 vouchers"));
    EXPECT_TRUE(rangeEnabled());

    // Unticking PRINT ALL directly disables the range controls and restores the range count,
    // unlike the nested untick above.
    QTest::mouseClick(tick("Check1"), Qt::LeftButton, {}, QPoint(5, tick("Check1")->height() / 2));
    EXPECT_FALSE(tick("Check1")->isChecked());
    EXPECT_EQ(text("Label10"), QStringLiteral("10 vouchers"));
    EXPECT_TRUE(rangeDisabled());

    // Ticking PRINT ALL from nothing ticked leaves the range controls disabled.
    ensureTicked("Check1");
    EXPECT_TRUE(rangeDisabled());
}

TEST_F(PrintWindow, RangeBoxesClampTheirValuesAndTickPrintRange)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    // Each case writes one range box and expects PRINT RANGE to tick. For From, the count uses the
    // unclamped value: "-5" gives 10-(-5)+1 = 16 and "abc" reads as 0, giving 11. "7abc" keeps its
    // text and counts from its leading 7. "21" is not clamped down to To and gives -10. For To,
    // the value is clamped between Text1+2 and Text2, so "0" becomes 2 and "500" becomes 100.
    const struct {
        const char *box;
        QString typed;
        QString from, to, count;
    } cases[] = {
        // The count is the one PRINT RANGE showed on its tick, before the clamp.
        {"TextF", QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("11 vouchers")},
        {"TextF", QStringLiteral("-5"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("16 vouchers")},
        {"TextF", QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("11 vouchers")},
        {"TextF", QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("-10 vouchers")},
        {"TextF", QStringLiteral("7abc"), QStringLiteral("7abc"), QStringLiteral("10"), QStringLiteral("4 vouchers")},
        {"TextT", QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100 vouchers")},
        {"TextT", QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2 vouchers")},
        {"TextT", QStringLiteral("-5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2 vouchers")},
        {"TextT", QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("50 vouchers")},
        {"TextT", QStringLiteral("123456789012345678901234567890"), QStringLiteral("1"), QStringLiteral("100"),
         QStringLiteral("100 vouchers")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        // The database has no printed vouchers, so each reopen proposes the design range 1..10
        // with nothing ticked.
        reopen();
        ASSERT_FALSE(tick("Check2")->isChecked());
        box(c.box)->setText(c.typed);
        EXPECT_TRUE(tick("Check2")->isChecked());
        EXPECT_EQ(text("TextF"), c.from);
        EXPECT_EQ(text("TextT"), c.to);
        EXPECT_EQ(text("Label10"), c.count);
    }

    // Typing key by key: "0" turns into "1" at once.
    reopen();
    // Selecting all first makes the typed "0" replace the text. The box corrects it on that single
    // key rather than on leaving.
    box("TextF")->setFocus(Qt::MouseFocusReason);
    box("TextF")->selectAll();
    QTest::keyClicks(box("TextF"), QStringLiteral("0"));
    EXPECT_EQ(text("TextF"), QStringLiteral("1"));
    EXPECT_TRUE(tick("Check2")->isChecked());

    // Entering a range box ticks PRINT RANGE unless PRINT ALL is ticked.
    reopen();
    // Entering To by Tab is enough to tick PRINT RANGE.
    box("TextT")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(tick("Check2")->isChecked());
    reopen();
    ensureTicked("Check1");
    // Clicking PRINT RANGE unticks PRINT ALL. Ticking PRINT ALL again then goes through the nested
    // untick that keeps the range enabled.
    QTest::mouseClick(tick("Check2"), Qt::LeftButton, {}, QPoint(5, tick("Check2")->height() / 2));
    ensureTicked("Check1"); // the range boxes stay enabled this way
    // Entering From while PRINT ALL is ticked leaves the ticks as they are.
    box("TextF")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(tick("Check1")->isChecked());
    EXPECT_FALSE(tick("Check2")->isChecked());
}

TEST_F(PrintWindow, SpinnersStepWithinTheBatch)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    markPrinted(folder, QStringLiteral("B1"), 20); // From 21, To 22 proposed
    // From steps between Text1+1 and To. With 20 printed, Down at 21 stays 21 and Up at 100..100
    // stays 100. To steps between Text1+2 = 22 and Text2 = 100. The count is To-From+1, for
    // example 40-29+1 = 12.
    const struct {
        const char *spinner;
        const char *arrow;
        QString from, to;        // set before the press
        QString newFrom, newTo;  // after it
        QString count;
    } cases[] = {
        {"UpDownF", "Down", "21", "22", "21", "22", "2 vouchers"}, // not below the first unprinted number
        {"UpDownF", "Down", "30", "40", "29", "40", "12 vouchers"},
        {"UpDownF", "Up", "21", "30", "22", "30", "9 vouchers"},
        {"UpDownF", "Up", "100", "100", "100", "100", "1 vouchers"},
        {"UpDownT", "Down", "21", "22", "21", "22", "2 vouchers"}, // not below Text1 + 2
        {"UpDownT", "Down", "21", "30", "21", "29", "9 vouchers"},
        {"UpDownT", "Up", "21", "22", "21", "23", "3 vouchers"},
        {"UpDownT", "Up", "21", "100", "21", "100", "80 vouchers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.spinner) + " " + c.arrow + " at " + c.from.toStdString() + ".." + c.to.toStdString());
        reopen();
        // To is written before From, and each case then expects PRINT RANGE ticked after the
        // arrow.
        box("TextT")->setText(c.to);
        box("TextF")->setText(c.from);
        clickArrow(c.spinner, c.arrow);
        EXPECT_EQ(text("TextF"), c.newFrom);
        EXPECT_EQ(text("TextT"), c.newTo);
        EXPECT_EQ(text("Label10"), c.count);
        EXPECT_TRUE(tick("Check2")->isChecked());
    }

    // The arrow keys step a spinner that has the focus.
    reopen();
    auto *spinner = control<QWidget>("UpDownT");
    spinner->setFocus(Qt::TabFocusReason);
    // The proposal after reopen is To 22; two Up keys give 24.
    QTest::keyClick(spinner, Qt::Key_Up);
    QTest::keyClick(spinner, Qt::Key_Up);
    EXPECT_EQ(text("TextT"), QStringLiteral("24"));
}

TEST_F(PrintWindow, ClampsOfTheToBoxEndOnABatchOfOne)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 1, kLatest);
    reopen();
    // Text1 is 0 here, so the lower bound of To, Text1+2 = 2, lies above its upper bound 1. The
    // checks accept either value and only require each clamp and step to return.
    ASSERT_EQ(text("Text2"), QStringLiteral("1"));
    for (const QString &typed : {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1")}) {
        box("TextT")->setText(typed);
        const qint64 to = text("TextT").toLongLong();
        EXPECT_TRUE(to == 1 || to == 2) << typed.toStdString() << " -> " << text("TextT").toStdString();
    }
    for (const char *arrow : {"Up", "Down", "Up"}) {
        clickArrow("UpDownT", arrow);
        const qint64 to = text("TextT").toLongLong();
        EXPECT_TRUE(to == 1 || to == 2) << arrow << " -> " << text("TextT").toStdString();
    }

    // The one voucher prints as a range.
    choosePaper(QStringLiteral("Plain Paper (10/page)"));
    // From is 1 and To is 1 or 2, yet the job holds only the batch's single voucher.
    ensureTicked("Check2");
    clickPrint();
    ASSERT_EQ(jobs.size(), 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(voucherList(jobs.first().selection.vouchers), QStringList{QStringLiteral("B1:1")});

    // A window whose counts stayed "0": the arrows end as well.
    insertBatch(folder, QStringLiteral("GLO"), QStringLiteral("G1"), 1, 4, QStringLiteral("Older"));
    reopen(QStringLiteral("GLO"));
    ASSERT_EQ(text("Text2"), QStringLiteral("0"));
    for (const char *arrow : {"Down", "Up", "Down"})
        clickArrow("UpDownT", arrow);
    // Reaching this point shows the arrows returned on bounds that cross.
    SUCCEED();
}

TEST_F(PrintWindow, PrintAllHandsOverEveryUnusedVoucherOfTheNetwork)
{
    // A four-voucher older batch shares the network with the latest batch. PRINT ALL takes both,
    // which gives 104 vouchers, while the other network's batch must stay out.
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("OLD"), 1, 4, QStringLiteral("Older"));
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    insertBatch(folder, QStringLiteral("GLO"), QStringLiteral("G1"), 1, 10, kLatest);
    // The company name and location are written so the job can be checked for carrying them over
    // unchanged.
    folder.exec(QStringLiteral("UPDATE institution SET cname=?, clocation=?"),
                {QStringLiteral("Ade & Sons"), QStringLiteral("Ikeja, Lagos")});
    reopen();
    choosePaper(QStringLiteral("Plain Paper (20/page)"));
    ensureTicked("Check1");
    clickPrint();

    ASSERT_EQ(jobs.size(), 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
    const auto &job = jobs.first();
    // The caption counts the vouchers shown: the older batch's unprinted
    // four print too.
    EXPECT_EQ(job.caption, QStringLiteral("MTN Vouchers @ N100.00 - 104 units."));
    EXPECT_EQ(job.printMode, QStringLiteral("Print"));
    EXPECT_EQ(job.paperType, QStringLiteral("Plain Paper (20/page)"));
    EXPECT_EQ(job.network, QStringLiteral("MTN"));
    EXPECT_EQ(job.selection.table, ledger::Table::LoadedPin);
    EXPECT_EQ(job.companyName, QStringLiteral("Ade & Sons"));
    EXPECT_EQ(job.companyLocation, QStringLiteral("Ikeja, Lagos"));
    EXPECT_EQ(job.messageTitle, kTitle);
    EXPECT_FALSE(job.reprint);
    EXPECT_EQ(job.selection.vouchers.count(), 104);
    // On 20/page paper a row holds two vouchers: 4/2 = 2 rows for the older batch and 100/2 = 50
    // for the latest.
    EXPECT_EQ(job.selection.rows.size(), 2 + 50); // the older batch's two rows as well
    ASSERT_EQ(job.selection.vouchers.batches().size(), 2);
    for (const auto &batch : job.selection.vouchers.batches())
        EXPECT_EQ(batch.network, QStringLiteral("MTN"));
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(PrintWindow, PrintRangeOnCustomizedPaper)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    markPrinted(folder, QStringLiteral("B1"), 20);
    reopen();
    choosePaper(QStringLiteral("Customized Paper (40/page)"));
    ensureTicked("Check2");
    ASSERT_EQ(text("TextF"), QStringLiteral("21"));
    ASSERT_EQ(text("TextT"), QStringLiteral("22"));
    clickPrint();

    ASSERT_EQ(jobs.size(), 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
    const auto &job = jobs.first();
    EXPECT_EQ(job.caption, QStringLiteral("MTN Vouchers @ N100.00 - 2 units."));
    // A range job is marked "RPrint" and a PRINT ALL job "Print". Here 21..22 is two vouchers,
    // which fill one row.
    EXPECT_EQ(job.printMode, QStringLiteral("RPrint"));
    EXPECT_EQ(job.selection.table, ledger::Table::LoadedPin);
    EXPECT_EQ(job.from, 21);
    EXPECT_EQ(job.to, 22);
    EXPECT_EQ(voucherList(job.selection.vouchers), (QStringList{QStringLiteral("B1:21"), QStringLiteral("B1:22")}));
    EXPECT_EQ(job.selection.rows.size(), 1);
}

TEST_F(PrintWindow, EveryPaperTypeInBothModes)
{
    insertBatch(folder, QStringLiteral("AIRTEL"), QStringLiteral("A1"), 1, 24, kLatest);
    const struct {
        QString paper;
        ledger::Table table;
        // Rows follow the table the paper uses: LoadedPin papers take two vouchers a row (24 gives
        // 12), the 33/page Suppl table three (8), and the 52/page Suppl2 table four (6). Twelve
        // vouchers give 6, 4 and 3 rows.
        int allRows, rangeRows; // rows of 1..24 and of 1..12
    } cases[] = {
        {QStringLiteral("Plain Paper (10/page)"), ledger::Table::LoadedPin, 12, 6},
        {QStringLiteral("Plain Paper (20/page)"), ledger::Table::LoadedPin, 12, 6},
        {printing::kPlain33, ledger::Table::Suppl, 8, 4},
        {QStringLiteral("Plain Paper (40/page)"), ledger::Table::LoadedPin, 12, 6},
        {printing::kPlain52, ledger::Table::Suppl2, 6, 3},
        {QStringLiteral("Customized Paper (10/page)"), ledger::Table::LoadedPin, 12, 6},
        {QStringLiteral("Customized Paper (20/page)"), ledger::Table::LoadedPin, 12, 6},
        {QStringLiteral("Customized Paper (40/page)"), ledger::Table::LoadedPin, 12, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paper.toStdString());
        reopen(QStringLiteral("AIRTEL"));
        choosePaper(c.paper);
        // The first click prints all 24. Nothing in this fixture recounts afterwards, so the same
        // window then prints the range 1..12.
        ensureTicked("Check1");
        clickPrint();
        ensureTicked("Check2");
        box("TextF")->setText(QStringLiteral("1"));
        box("TextT")->setText(QStringLiteral("12"));
        clickPrint();

        ASSERT_EQ(jobs.size(), 2) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(jobs[0].printMode, QStringLiteral("Print"));
        EXPECT_EQ(jobs[0].selection.table, c.table);
        EXPECT_EQ(jobs[0].selection.rows.size(), c.allRows);
        EXPECT_EQ(jobs[0].selection.vouchers.count(), 24);
        EXPECT_EQ(jobs[0].caption, QStringLiteral("AIRTEL Vouchers @ N100.00 - 24 units."));
        EXPECT_EQ(jobs[1].printMode, QStringLiteral("RPrint"));
        EXPECT_EQ(jobs[1].selection.table, c.table);
        EXPECT_EQ(jobs[1].selection.rows.size(), c.rangeRows);
        EXPECT_EQ(jobs[1].selection.vouchers.count(), 12);
        EXPECT_EQ(jobs[1].caption, QStringLiteral("AIRTEL Vouchers @ N100.00 - 12 units."));
        EXPECT_EQ(jobs[1].paperType, c.paper);
    }
}

TEST_F(PrintWindow, ChecksRefuseInTheirOrderAndLeaveTheFocus)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    markPrinted(folder, QStringLiteral("B1"), 20); // From 21, To 22, PRINT RANGE ticked
    insertBatch(folder, QStringLiteral("GLO"), QStringLiteral("G1"), 1, 10, kLatest);
    markPrinted(folder, QStringLiteral("G1"), 10);
    const QString p10 = QStringLiteral("Plain Paper (10/page)");
    // Builds a case setup that chooses the paper, writes To before From, and ticks PRINT RANGE.
    const auto range = [](const QString &paper, const char *from, const char *to) {
        return [=] {
            choosePaper(paper);
            box("TextT")->setText(QString::fromLatin1(to));
            box("TextF")->setText(QString::fromLatin1(from));
            ensureTicked("Check2");
        };
    };
    // The cases follow the order in which the window checks, each one valid for all the checks
    // before it. On a refusal the window focuses the offending box and selects its text. Each unit
    // check names the next multiple: 21..25 is five vouchers, so pairs ask for 6 and fours for 8,
    // while 21..24 is four, so threes ask for 6.
    const struct {
        const char *what;
        QString network;
        std::function<void()> setup;
        QString message;
        svc::Icon icon;
        const char *focus;    // the control that has the focus afterwards, if any
        QString selected;     // its selected text
    } cases[] = {
        {"no paper type", "MTN", [] {}, QStringLiteral("Select Paper type."), svc::Icon::Exclamation, "Combo2", {}},
        {"nothing ticked", "MTN", [=] { choosePaper(p10); }, QStringLiteral("Specify quantity to Print."),
         svc::Icon::Exclamation, nullptr, {}},
        {"From above To", "MTN", range(printing::kPlain52, "30", "25"), QStringLiteral("Invalid input! Increase value."),
         svc::Icon::Exclamation, "TextT", QStringLiteral("25")},
        {"pairs", "MTN", range(p10, "21", "25"),
         QStringLiteral("Vouchers can only be printed in units of (2) to avoid paper wastage! Increase value by 1 to "
                        "make 6 vouchers."),
         svc::Icon::Exclamation, "TextT", QStringLiteral("25")},
        {"fours", "MTN", range(printing::kPlain52, "21", "25"),
         QStringLiteral("The 52 Pages option only allow vouchers to be printed in units of four (4)! Increase value "
                        "to make it 8 vouchers."),
         svc::Icon::Exclamation, "TextT", QStringLiteral("25")},
        {"threes", "MTN", range(printing::kPlain33, "21", "24"),
         QStringLiteral("The 33 Pages option only allows vouchers to be printed in units of (3)! Increase value to "
                        "make 6 vouchers."),
         svc::Icon::Exclamation, "TextT", QStringLiteral("24")},
        {"From not a whole number", "MTN", range(p10, "21abc", "22"),
         QStringLiteral("Invalid input! Enter a whole voucher number."), svc::Icon::Exclamation, "TextF",
         QStringLiteral("21abc")},
        {"To not a whole number", "MTN", range(p10, "21", "22 or 1=1"),
         QStringLiteral("Invalid input! Enter a whole voucher number."), svc::Icon::Exclamation, "TextT",
         QStringLiteral("22 or 1=1")},
        {"all printed", "GLO", range(p10, "9", "10"), kAllPrinted, svc::Icon::Critical, nullptr, {}},
        {"range of printed vouchers", "MTN", range(p10, "1", "2"),
         QStringLiteral("Some/All vouchers within this range are printed! Pick range containing un-printed vouchers."),
         svc::Icon::Critical, nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reopen(c.network);
        c.setup();
        // Messages raised while setting up, such as those from choosing a paper, are dropped so
        // only the print's own refusal counts.
        services.messages.clear();
        clickPrint();
        EXPECT_TRUE(jobs.isEmpty());
        ASSERT_EQ(services.messages.shown.size(), 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(services.messages.last().text, c.message);
        EXPECT_EQ(services.messages.last().icon, c.icon);
        EXPECT_EQ(services.messages.last().buttons, svc::Buttons::Ok);
        EXPECT_EQ(services.messages.last().title, kTitle);
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(c.focus));
            if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
                EXPECT_EQ(edit->selectedText(), c.selected);
            }
        }
    }
    // PRINT ALL reads neither range box: printed vouchers or no number in
    // them leave its job as it is, every unprinted voucher of the network.
    for (const char *to : {"2", ""}) {
        SCOPED_TRACE(std::string("PRINT ALL with To '") + to + "'");
        reopen(QStringLiteral("MTN"));
        // The range is first written to printed numbers, or left empty. Choosing 52/page then
        // ticks PRINT ALL and unticks PRINT RANGE, so the job holds the 100-20 = 80 unprinted
        // vouchers.
        range(p10, "1", to)();
        choosePaper(printing::kPlain52); // ticks PRINT ALL
        services.messages.clear();
        clickPrint();
        ASSERT_EQ(jobs.size(), 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(jobs[0].printMode, QStringLiteral("Print"));
        EXPECT_EQ(jobs[0].selection.vouchers.count(), 80);
        EXPECT_TRUE(services.messages.shown.isEmpty());
        jobs.clear();
    }
    // Refused for want of a paper type, the box was visited: both ticks dropped.
    reopen();
    // Activation ticked PRINT RANGE from the printed count. The refusal for no paper focuses the
    // combo, and entering it drops the tick, while the list keeps its eight papers.
    ASSERT_TRUE(tick("Check2")->isChecked());
    clickPrint();
    EXPECT_FALSE(tick("Check2")->isChecked());
    EXPECT_EQ(control<QComboBox>("Combo2")->count(), 8);
}

TEST(PrintJob, FailuresEndTheJobWithACriticalMessage)
{
    QList<printing::VoucherJob> jobs;
    // This test has no fixture, so it installs its own hook and clears it at the end, because the
    // hook captures the local list.
    printing::setOutputHook([&](const printing::VoucherJob &job) { jobs.append(job); });
    const struct {
        const char *what;
        QString paper;
        std::function<void(const TempAppFolder &)> breakIt;
        QString message; // empty: any description
    } cases[] = {
        {"no company row, plain paper", QStringLiteral("Plain Paper (10/page)"),
         [](const TempAppFolder &f) { f.exec(QStringLiteral("DELETE FROM institution")); },
         QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.")},
        {"no company row, customized paper", QStringLiteral("Customized Paper (10/page)"),
         [](const TempAppFolder &f) { f.exec(QStringLiteral("DELETE FROM institution")); },
         QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.")},
        {"voucher table missing", printing::kPlain33,
         [](const TempAppFolder &f) { f.exec(QStringLiteral("DROP TABLE LoadedPin_Suppl")); }, {}},
        {"connection closed", QStringLiteral("Plain Paper (10/page)"),
         [](const TempAppFolder &) { app::AppConnection()->close(); },
         QStringLiteral("Operation is not allowed when the object is closed.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeServices localServices;
        TempAppFolder localFolder;
        insertBatch(localFolder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 12, kLatest);
        testing_support::unloadNow<Form3>();
        // The window opens and the paper and PRINT ALL are chosen before anything is broken, so
        // the failure happens inside the print job itself.
        openWindow(QStringLiteral("MTN"));
        choosePaper(c.paper);
        ensureTicked("Check1");
        const QString before = snapshot(localFolder);
        c.breakIt(localFolder);
        jobs.clear();
        clickPrint();
        EXPECT_TRUE(jobs.isEmpty());
        ASSERT_EQ(localServices.messages.shown.size(), 1);
        EXPECT_EQ(localServices.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(localServices.messages.last().title, kTitle);
        if (!c.message.isEmpty())
            EXPECT_EQ(localServices.messages.last().text, c.message);
        else
            EXPECT_FALSE(localServices.messages.last().text.isEmpty());
        // Dropping a table changes the snapshot itself, so only the other cases compare it with
        // the one taken before.
        if (QString(c.what) != QLatin1String("voucher table missing")) {
            EXPECT_EQ(snapshot(localFolder), before);
        }
        testing_support::unloadNow<Form3>();
    }
    printing::setOutputHook({});
}

TEST_F(PrintWindow, BadInputInEveryBoxChangesNoVoucherAndHandsOverOnlyTheRange)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 100, kLatest);
    markPrinted(folder, QStringLiteral("B1"), 20);
    insertBatch(folder, QStringLiteral("GLO"), QStringLiteral("G1"), 1, 10, kLatest);
    const QString before = snapshot(folder);
    const QStringList inputs = {QStringLiteral("abc"),
                                QStringLiteral("-5"),
                                QStringLiteral("123456789012345678901234567890"),
                                QStringLiteral("20 or 1=1"),
                                QStringLiteral("'"),
                                QStringLiteral("30' OR '1'='1"),
                                QStringLiteral("")};
    // Each input goes into each box both by setText and by keys. Keys are used only when the box
    // is enabled; otherwise the text is set directly. Whatever happens, a job may hold only
    // vouchers of the first network within its own From..To, starting at 1 or above.
    for (const char *name : {"TextF", "TextT", "Text1", "Text2", "Text3"}) {
        for (const QString &input : inputs) {
            for (const bool typed : {false, true}) {
                SCOPED_TRACE(std::string(name) + " " + (typed ? "typed " : "set ") + input.toStdString());
                reopen();
                choosePaper(QStringLiteral("Plain Paper (10/page)"));
                ensureTicked("Check2");
                QLineEdit *edit = box(name);
                if (typed && edit->isEnabled()) {
                    edit->setFocus(Qt::MouseFocusReason);
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Backspace);
                    QTest::keyClicks(edit, input);
                } else {
                    edit->setText(input);
                }
                clickPrint();
                // reopen clears the jobs, so each attempt may hand over at most one job.
                ASSERT_LE(jobs.size(), 1);
                for (const auto &job : jobs) {
                    ASSERT_LE(job.from, job.to);
                    ASSERT_GE(job.from, 1);
                    for (const auto &batch : job.selection.vouchers.batches()) {
                        EXPECT_EQ(batch.network, QStringLiteral("MTN"));
                        for (const auto &run : batch.runs)
                            EXPECT_TRUE(run.first >= job.from && run.last <= job.to);
                    }
                }
            }
        }
    }
    // The hook replaces the output dialog, so nothing here marks vouchers printed. Any difference
    // would come from the window.
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(PrintWindow, OneClickHandsOverOneJob)
{
    insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B1"), 1, 20, kLatest);
    Form3 &form = reopen();
    // The output dialog marks the vouchers and the window recounts when it
    // closes, which writes the From box and so ticks PRINT RANGE.
    onOutput = [&](const printing::VoucherJob &) {
        markPrinted(folder, QStringLiteral("B1"), 20);
        win::activate(&form);
    };
    choosePaper(QStringLiteral("Plain Paper (10/page)"));
    ensureTicked("Check1");
    clickPrint();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().printMode, QStringLiteral("Print"));
    // Only one job was recorded, although the recount ticked PRINT RANGE during the click's
    // handling.
    EXPECT_TRUE(tick("Check2")->isChecked()); // the recount ticked it, and no second job ran
    // The recount finds all vouchers printed and shows that message, and it is the only one shown.
    EXPECT_EQ(services.messages.texts(), QStringList{kAllPrinted});
}
