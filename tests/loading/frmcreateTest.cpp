// The loading window driven as the operator drives it: its state at opening,
// the LOAD ALL / LOAD RANGE linkage, the key filters and range boxes, the
// refusals in their order, and whole loads of every network.
#include "LoadWindowFixture.h"
#include "frmcreate.h"

#include "AppDb.h"
#include "PinRecords.h"

#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

using testing_support::ShownMessage;

namespace {

// Byte-for-byte conversion of the test's ASCII literals into QString.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Combines gtest's fixture with LoadWindowFixture for frmcreate. window, folder, services and
// helpers such as load and click come from that base.
class Frmcreate : public ::testing::Test, public LoadWindowFixture<frmcreate> {};

TEST_F(Frmcreate, OpensReadyAndCentredOnTheMenuWindow)
{
    EXPECT_EQ(window->windowTitle(), S("PIN Loading Window - All MTN Digits"));
    EXPECT_EQ(window->size(), QSize(406, 461)); // 6090 x 6915 twips
    EXPECT_EQ(window->focusWidget(), find("gxbutton2"));
    EXPECT_TRUE(check("Check1")->isChecked());
    EXPECT_FALSE(check("Check2")->isChecked());
    EXPECT_EQ(edit("TextF")->text(), S("1"));
    EXPECT_EQ(edit("TextT")->text(), S("10"));
    // With LOAD ALL ticked the range boxes are disabled, yet their spinners stay enabled.
    EXPECT_FALSE(edit("TextF")->isEnabled());
    EXPECT_FALSE(edit("TextT")->isEnabled());
    EXPECT_TRUE(find("UpDownF")->isEnabled());
    EXPECT_TRUE(find("UpDownT")->isEnabled());
    EXPECT_EQ(edit("Text1")->text(), S("Select destination path name..."));
    EXPECT_TRUE(edit("Text2")->text().isEmpty());
    EXPECT_TRUE(net().isEmpty());
    EXPECT_TRUE(fl()->isVisible());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(frmmenu::isLoaded());
    EXPECT_FALSE(frmmenu::instance().isVisible());
    // No database connection is open while the window merely sits ready.
    EXPECT_FALSE(app::AppConnection()->isOpen());
    // Centred on 19110 x 9480 twips from the screen's corner; the frame is
    // only known once shown, so allow for its margins.
    const QRect outer = window->frameGeometry();
    // 19110/15 is 1274 pixels and 9480/15 is 632, at 15 twips per pixel. The outer frame must sit
    // centred in that area within 4 pixels.
    EXPECT_NEAR(outer.left(), (19110 / 15 - outer.width()) / 2, 4);
    EXPECT_NEAR(outer.top(), (9480 / 15 - outer.height()) / 2, 4);
    for (const char *name : {"OptAir", "OptEti", "OptGlo", "OptMtn", "OptStar", "OptVisa"})
        EXPECT_FALSE(find<QRadioButton>(name)->isChecked()) << name;
}

TEST_F(Frmcreate, NetworkOptionsWriteTheirCaptionIntoNet)
{
    // The ETISALAT option writes its caption, not its code; every other option writes its own
    // name.
    const std::pair<const char *, const char *> options[] = {{"OptAir", "AIRTEL"}, {"OptEti", "9MOBILE"},
                                                             {"OptGlo", "GLO"},    {"OptMtn", "MTN"},
                                                             {"OptStar", "STARCOMMS"}, {"OptVisa", "VISAFONE"}};
    for (const auto &[option, caption] : options) {
        chooseNetwork(option);
        EXPECT_EQ(net(), S(caption));
    }
    // Choosing by setChecked from code updates net() just as a click does.
    find<QRadioButton>("OptGlo")->setChecked(true);
    EXPECT_EQ(net(), S("GLO"));
}

// One step of the link table: which box is toggled and how, then the expected ticks and range
// enabling afterwards.
struct LinkStep {
    const char *box;  // "Check1" or "Check2"
    bool byProgram;   // setChecked instead of a mouse click
    // rangeEnabled covers both range boxes and both spinners together.
    bool all, range, rangeEnabled;
};

// The two boxes never stay ticked together. Enabling follows the box toggled last: any toggle of
// LOAD RANGE enables the range and any toggle of LOAD ALL disables it, so unticking LOAD RANGE
// leaves it enabled.
TEST_F(Frmcreate, LoadAllAndLoadRangeStayLinked)
{
    // From the opening state (LOAD ALL ticked, range disabled), each step in
    // turn, by click and by the program.
    const LinkStep steps[] = {
        {"Check2", false, false, true, true},   // ticks LOAD RANGE
        {"Check1", false, true, false, false},  // ticks LOAD ALL
        {"Check1", false, false, false, false}, // unticks LOAD ALL
        {"Check2", false, false, true, true},
        {"Check2", false, false, false, true},  // unticks LOAD RANGE
        {"Check1", true, true, false, false},
        {"Check2", true, false, true, true},
        {"Check2", true, false, false, true},
        {"Check1", true, true, false, false},
    };
    // Each step starts from the state the previous one left, so the order of the table matters.
    int i = 0;
    for (const LinkStep &step : steps) {
        SCOPED_TRACE(++i);
        QCheckBox *box = check(step.box);
        // setChecked flips the box as code would, and the linkage must follow that just as it
        // follows a click.
        if (step.byProgram)
            box->setChecked(!box->isChecked());
        else
            click(box);
        EXPECT_EQ(check("Check1")->isChecked(), step.all);
        EXPECT_EQ(check("Check2")->isChecked(), step.range);
        for (const char *name : {"TextF", "UpDownF", "TextT", "UpDownT"})
            EXPECT_EQ(find(name)->isEnabled(), step.rangeEnabled) << name;
    }
}

TEST_F(Frmcreate, ClickingIntoARangeBoxTicksLoadRangeWhenLoadAllIsOff)
{
    click(check("Check2"));
    click(check("Check2")); // neither ticked, range enabled
    ASSERT_FALSE(check("Check2")->isChecked());
    // Clicking into the To box ticks LOAD RANGE, because LOAD ALL is off and the box is enabled.
    click(edit("TextT"));
    EXPECT_TRUE(check("Check2")->isChecked());
    EXPECT_FALSE(check("Check1")->isChecked());
}

TEST_F(Frmcreate, KeyFiltersDropRefusedCharacters)
{
    // Letters, digits, underscore, dot and space pass, while '-', '/' and '?' are dropped: 'b7-/_.
    // x?Z' leaves 'b7_. xZ'.
    typeIndex(S("b7-/_. x?Z"));
    EXPECT_EQ(edit("Text2")->text(), S("b7_. xZ"));
    // Backspace is not blocked by the filter.
    QTest::keyClick(edit("Text2"), Qt::Key_Backspace);
    EXPECT_EQ(edit("Text2")->text(), S("b7_. x"));

    click(check("Check2"));
    QLineEdit *to = edit("TextT");
    to->setFocus();
    to->selectAll();
    // Only digits reach a range box: selectAll lets the typing replace the old value, and '2a5.-'
    // leaves '25'.
    QTest::keyClicks(to, S("2a5.-"));
    EXPECT_EQ(to->text(), S("25"));
    // The path box takes anything.
    edit("Text1")->setFocus();
    QTest::keyClicks(edit("Text1"), S("C:\\pins-1.txt"));
    EXPECT_EQ(edit("Text1")->text(), S("C:\\pins-1.txt"));
}

struct RangeCase {
    const char *name;
    const char *from, *to; // texts written first (range ticked beforehand unless noted)
    const char *action;    // "none", "F+", "F-", "T+", "T-"
    const char *wantFrom, *wantTo;
};

TEST_F(Frmcreate, RangeBoxesKeepTheirFloorsAndSpinnersStep)
{
    // The cases show these rules. From never stays below 1. To below 2 becomes From plus 1, so 3
    // with an empty To gives 4. From above To is left as it is. The From spinner steps by 1, and
    // the To spinner steps by 10 with no upper limit.
    const RangeCase cases[] = {
        {"emptyFrom", "", "10", "none", "1", "10"},
        {"zeroFrom", "0", "10", "none", "1", "10"},
        {"emptyTo", "3", "", "none", "3", "4"},
        {"oneTo", "3", "1", "none", "3", "4"},
        {"fromUp", "5", "10", "F+", "6", "10"},
        {"fromDownAtOne", "1", "10", "F-", "1", "10"},
        {"fromDown", "5", "10", "F-", "4", "10"},
        {"toUpNoLimit", "1", "95", "T+", "1", "105"},
        {"toDownFloor", "1", "10", "T-", "1", "2"},
        {"toDown", "1", "25", "T-", "1", "15"},
        {"fromAboveTo", "30", "10", "F+", "31", "10"},
    };
    // Ticks LOAD RANGE once so the boxes take input. Each case then sets both boxes itself on the
    // same window.
    click(check("Check2"));
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        edit("TextF")->setText(S(c.from));
        edit("TextT")->setText(S(c.to));
        const QString action = S(c.action);
        if (action == S("F+"))
            spin("UpDownF", true);
        else if (action == S("F-"))
            spin("UpDownF", false);
        else if (action == S("T+"))
            spin("UpDownT", true);
        else if (action == S("T-"))
            spin("UpDownT", false);
        EXPECT_EQ(edit("TextF")->text(), S(c.wantFrom));
        EXPECT_EQ(edit("TextT")->text(), S(c.wantTo));
    }
}

TEST_F(Frmcreate, SpinnersTickLoadRangeOnlyWhenLoadAllIsOff)
{
    // At opening the spinners change the disabled boxes and tick nothing.
    spin("UpDownT", true);
    // The To spinner steps its disabled box from 10 to 20 without ticking anything.
    EXPECT_EQ(edit("TextT")->text(), S("20"));
    EXPECT_TRUE(check("Check1")->isChecked());
    EXPECT_FALSE(check("Check2")->isChecked());

    click(check("Check2"));
    click(check("Check2")); // neither ticked, spinners enabled
    spin("UpDownF", false); // From at 1: ticks nothing
    EXPECT_FALSE(check("Check2")->isChecked());
    // A From step that changes the value ticks LOAD RANGE when LOAD ALL is off.
    spin("UpDownF", true);
    EXPECT_TRUE(check("Check2")->isChecked());
}

TEST_F(Frmcreate, PathBoxPlaceholderAndFilePicker)
{
    QLineEdit *path = edit("Text1");
    // Until the box is focused, the placeholder shows in grey.
    EXPECT_EQ(path->palette().color(QPalette::Text), QColor(171, 171, 171));
    // Focus clears the placeholder and turns the text black.
    path->setFocus();
    EXPECT_TRUE(path->text().isEmpty());
    EXPECT_EQ(path->palette().color(QPalette::Text), QColor(Qt::black));
    // Setting the placeholder text from code turns it grey again, in a different shade from the
    // one at opening.
    path->setText(S("Select destination path name..."));
    EXPECT_EQ(path->palette().color(QPalette::Text), QColor(160, 160, 160));
    path->setText(S("x"));

    click("gxbutton2"); // cancelled before any pick: empties the box
    EXPECT_TRUE(path->text().isEmpty());
    // The picker was opened once and offers text files only.
    ASSERT_EQ(services.dialogs.filters.size(), 1);
    EXPECT_EQ(services.dialogs.filters.first(), S("Text file (*.txt)"));
    pickFile(S("/data/pins.txt"));
    EXPECT_EQ(path->text(), S("/data/pins.txt"));
    path->setText(S("typed.txt"));
    click("gxbutton2"); // cancelled after a pick: the last file picked
    EXPECT_EQ(path->text(), S("/data/pins.txt"));
}

struct RefusalCase {
    const char *name;
    // Brings a freshly opened window to exactly the state that triggers the case's refusal.
    std::function<void(Frmcreate &)> setUp;
    const char *message;
    const char *title;
    const char *focus; // expected focus afterwards, or nullptr
};

TEST_F(Frmcreate, RefusalsComeInTheirOrder)
{
    const char *caption = "PIN Loading Window - All MTN Digits";
    const QString good = writePins(S("MTN"), 3);
    // Each case passes all earlier checks and fails the next one. A blank index is refused before
    // the '.csv' extension is judged, and From above To is also caught before it. A trailing blank
    // after 'TXT' is refused, though upper case alone passes elsewhere.
    const RefusalCase cases[] = {
        {"noFile", [](Frmcreate &) {}, "Select Decrypted PIN file.", "Cardmill", "gxbutton2"},
        {"blankPath",
         [](Frmcreate &t) {
             t.edit("Text1")->setText(S("   "));
             t.typeIndex(S("B1"));
         },
         "Select Decrypted PIN file.", "Cardmill", "gxbutton2"},
        {"noNetwork", [&](Frmcreate &t) { t.pickFile(good); }, "Select Network for which PIN is to be Loaded.",
         "Cardmill", nullptr},
        {"blankIndexBeforeExtension",
         [](Frmcreate &t) {
             t.pickFile(S("/x/pins.csv"));
             t.chooseNetwork("OptMtn");
             t.typeIndex(S("   "));
         },
         "Enter Index No. for PIN", "Cardmill", "Text2"},
        {"fromAboveTo",
         [](Frmcreate &t) {
             t.pickFile(S("/x/pins.csv"));
             t.chooseNetwork("OptMtn");
             t.typeIndex(S("B1"));
             t.click(t.check("Check2"));
             t.edit("TextF")->setText(S("20"));
             t.edit("TextT")->setText(S("10"));
         },
         "Invalid input! Increase value.", caption, "TextT"},
        {"trailingBlankExtension",
         [](Frmcreate &t) {
             t.pickFile(S("/x/pins.TXT "));
             t.chooseNetwork("OptMtn");
             t.typeIndex(S("B1"));
         },
         "Invalid file format selected.", "Cardmill", "gxbutton2"},
        {"neitherTicked",
         [&](Frmcreate &t) {
             t.pickFile(good);
             t.chooseNetwork("OptMtn");
             t.typeIndex(S("B1"));
             t.click(t.check("Check1"));
         },
         "Select Quantity to Load [LOAD ALL/LOAD RANGE].", caption, nullptr},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new window and an empty message log, so no state carries over.
        testing_support::unloadNow<frmcreate>();
        services.messages.clear();
        open();
        c.setUp(*this);
        click("gxbutton1");
        // Exactly one message: a refusal stops the job before the confirmation question is asked.
        ASSERT_EQ(services.messages.shown.size(), 1);
        const ShownMessage shown = services.messages.last();
        EXPECT_EQ(shown.text, S(c.message));
        EXPECT_EQ(shown.title, S(c.title));
        EXPECT_EQ(shown.icon, svc::Icon::Exclamation);
        if (c.focus) {
            EXPECT_EQ(window->focusWidget(), find(c.focus));
        }
    }
    // The last refusal ticks LOAD ALL again.
    EXPECT_TRUE(check("Check1")->isChecked());
    EXPECT_FALSE(edit("TextF")->isEnabled());
    // No case got as far as writing a row.
    EXPECT_EQ(rowsOfAllTables(), 0);
}

TEST_F(Frmcreate, RangeWithFromAboveToSelectsTheToBox)
{
    pickFile(writePins(S("MTN"), 3));
    chooseNetwork("OptMtn");
    typeIndex(S("B1"));
    click(check("Check2"));
    // To keeps its opening value of 10, below From.
    edit("TextF")->setText(S("20"));
    click("gxbutton1");
    // The refusal selects To's whole text, ready for retyping.
    EXPECT_EQ(edit("TextT")->selectedText(), S("10"));
    // LOAD ALL with the same numbers passes the check.
    click(check("Check1"));
    // No ends the job at the confirmation. Reaching the question shows that the range check was
    // skipped under LOAD ALL.
    services.messages.answerNext(svc::Answer::No);
    click("gxbutton1");
    EXPECT_EQ(services.messages.last().text, S("Are you sure you want to Load PINs from selected file?"));
}

TEST_F(Frmcreate, ABatchReferenceInUseIsRefusedInAnyLetterCase)
{
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus) VALUES ('GLO','B7','Printed')"));
    // '  b7 ', with spaces and lower case, matches the 'B7' of another network. The message
    // upper-cases the text as typed and keeps its spaces.
    load(writePins(S("MTN"), 3), "OptMtn", S("  b7 "));
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("Index Number:   B7  is already in use! Try another Index No."));
    EXPECT_EQ(services.messages.last().title, S("PIN Loading Window - All MTN Digits"));
    EXPECT_EQ(window->focusWidget(), edit("Text2"));
    // The index as typed, spaces and case intact, is selected for retyping.
    EXPECT_EQ(edit("Text2")->selectedText(), S("  b7 "));
    // Only the row inserted before the load remains.
    EXPECT_EQ(rowsOfAllTables(), 1);
}

TEST_F(Frmcreate, UnprintedStockBlocksALoadOfItsNetwork)
{
    // One unprinted voucher of the same network already loaded and marked Latest.
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus,lstatus,counta) VALUES "
                  "('ETISALAT','E1','Unused','Latest',1)"));
    load(writePins(S("ETISALAT"), 3), "OptEti", S("E2"));
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text,
              S("You are not allowed to load more ETISALAT Vouchers! You need to print remaining unprinted "
                "ETISALAT vouchers."));
    // At this refusal net() holds the code, whereas after a successful load it holds the option's
    // caption.
    EXPECT_EQ(net(), S("ETISALAT"));
    // The refused load leaves the existing batch marked Latest.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0);
    EXPECT_EQ(rowsOfAllTables(), 1);
}

TEST_F(Frmcreate, NoAtTheConfirmationWritesNothing)
{
    // A printed batch marked Latest, which a completed load would mark Older.
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus,lstatus) VALUES ('MTN','M0','Printed','Latest')"));
    services.messages.answerNext(svc::Answer::No);
    load(writePins(S("MTN"), 3), "OptMtn", S("M1"));
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Question);
    EXPECT_EQ(services.messages.last().buttons, svc::Buttons::YesNo);
    // The batch stays Latest, because marking it Older waits for Yes.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Latest'")), 1);
    EXPECT_EQ(rowsOfAllTables(), 1);
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(Frmcreate, AFileThatCannotBeReadShowsTheSystemsDescription)
{
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus,lstatus) VALUES ('MTN','M0','Printed','Latest')"));
    const QString folderNamedTxt = folder.file(S("folder.txt"));
    // A folder named like a text file passes the extension check and fails only when it is read.
    QDir().mkpath(folderNamedTxt);
    for (const QString &path : {folder.file(S("missing.txt")), folderNamedTxt}) {
        SCOPED_TRACE(path.toStdString());
        testing_support::unloadNow<frmcreate>();
        services.messages.clear();
        open();
        load(path, "OptMtn", S("M1"));
        ASSERT_EQ(services.messages.shown.size(), 2); // the confirmation, then the error
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, S("Pelno Cardmill"));
        EXPECT_FALSE(services.messages.last().text.isEmpty());
        // The ready state: fl shown and the timer idle, so another attempt can be made at once.
        EXPECT_TRUE(fl()->isVisible());
        EXPECT_FALSE(timer()->isActive());
        // The failed read marked no batch Older.
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0);
    }
}

TEST_F(Frmcreate, AFileWithoutAVoucherSaysSoAndLeavesTheWindowReady)
{
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus,lstatus) VALUES ('MTN','M0','Printed','Latest')"));
    load(writePins(S("AIRTEL"), 4), "OptMtn", S("M1")); // another network's file
    EXPECT_EQ(services.messages.last().text, S("No MTN PIN was found in the selected file. No voucher was loaded."));
    EXPECT_EQ(services.messages.last().title, S("Cardmill"));
    // The file without a voucher left the existing batch Latest.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 0);
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(fl()->isVisible());

    // Ready for the right file at once.
    services.messages.clear();
    // Only the file changes; the network and index chosen before are kept.
    pickFile(writePins(S("MTN"), 2, S("mtn.txt")));
    click("gxbutton1");
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    // This successful load is the first to mark the earlier batch Older.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE lstatus='Older'")), 1);
}

TEST_F(Frmcreate, PinsLoadedBeforeAreSkippedAndCounted)
{
    // Records 1 to 20 are loaded under M1.
    load(writePins(S("MTN"), 20), "OptMtn", S("M1"));
    // Starting the timer at 1 ms brings the pending report at once instead of after its interval.
    timer()->start(1);
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    // Marks every voucher printed, so the unprinted-stock rule cannot block the next load.
    folder.exec(S("UPDATE LoadedPin SET pstatus='Printed', pstatus1='Printed'"));

    // The same file again under another reference: nothing is loaded.
    click("gxbutton3");
    window = &frmcreate::instance();
    services.messages.clear();
    load(writePins(S("MTN"), 20), "OptMtn", S("M2"));
    // The PINs are found already stored even under another reference: duplicates are matched by
    // PIN, not by batch.
    EXPECT_EQ(services.messages.last().text,
              S("All 20 MTN PINs of the selected file are already loaded. No voucher was loaded."));
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='M2'")), 0);

    // A file with ten PINs stored before and ten new ones.
    services.messages.clear();
    // Records 11 to 30: 11 to 20 were loaded above, and 21 to 30 are new.
    pinfiles::writeFile(folder.file(S("more.txt")), pinfiles::records(S("MTN"), 20, "100", 11));
    pickFile(folder.file(S("more.txt")));
    click("gxbutton1");
    timer()->start(1);
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    EXPECT_TRUE(services.messages.last().text.endsWith(S("Units Loaded: 10\nDenomination: N100\n\n"
                                                         "PINs already loaded, not loaded again: 10")))
        << services.messages.last().text.toStdString();
    // Ten new PINs at two per row make five rows under M2.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='M2'")), 5);
}

TEST_F(Frmcreate, AFailedWriteRollsBackAndLeavesTheWindowReady)
{
    // An SQLite trigger makes the insert of the LoadedPin_Suppl row with counta 4 fail, partway
    // through the batch.
    folder.exec(S("CREATE TRIGGER refuse BEFORE INSERT ON LoadedPin_Suppl WHEN NEW.counta = 4 "
                  "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    load(writePins(S("GLO"), 9), "OptGlo", S("G1"));
    EXPECT_EQ(services.messages.last().text, S("disk I/O error"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, S("Pelno Cardmill"));
    // Rows written before the failing insert are rolled back too, leaving every table empty.
    EXPECT_EQ(rowsOfAllTables(), 0);
    EXPECT_TRUE(fl()->isVisible());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_FALSE(services.messages.texts().join(QLatin1Char('|')).contains(S("loaded successfully")));
}

TEST_F(Frmcreate, AfterTheReportOnlyRefreshAllowsANewLoad)
{
    // A long interval keeps the report pending while the load is examined.
    timer()->setInterval(2500);
    app::CurrentUserName() = S("Operator");
    load(writePins(S("VISAFONE"), 3), "OptVisa", S("V1"));
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 2500);
    // Three PINs make two rows, each stamped with the current user name.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE loadby='Operator'")), 2);
    timer()->start(1);
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    EXPECT_FALSE(timer()->isActive());
    // fl is hidden once the report has been shown.
    EXPECT_TRUE(fl()->isHidden());
    const int reports = int(services.messages.shown.size());
    // Past the next tick of the load timer, had it gone on.
    ASSERT_TRUE(testing_support::runTimersDueWithin(timer()->interval()));
    EXPECT_EQ(services.messages.shown.size(), reports); // once per load

    services.messages.clear();
    click("gxbutton1");
    // After a report only Refresh allows a new load, and focus moves onto it.
    EXPECT_EQ(services.messages.texts(), QStringList{S("You need to Refresh to load new PINs.")});
    EXPECT_EQ(window->focusWidget(), find("gxbutton3"));

    frmcreate *before = window;
    // QPointer turns null when the old window is deleted, which may happen after the click has
    // returned.
    QPointer<frmcreate> old = before;
    click("gxbutton3");
    ASSERT_TRUE(frmcreate::isLoaded());
    window = &frmcreate::instance();
    EXPECT_NE(window, before);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }));
    EXPECT_TRUE(fl()->isVisible());
    EXPECT_TRUE(net().isEmpty());
    EXPECT_EQ(edit("Text1")->text(), S("Select destination path name..."));
    // The last load's variables survive the refresh.
    EXPECT_EQ(frmcreate::variables().UnitsLoaded, 3);
    EXPECT_EQ(frmcreate::variables().PinDenom, S("100"));
}

TEST_F(Frmcreate, DoneDropsAPendingReport)
{
    timer()->setInterval(2500);
    load(writePins(S("AIRTEL"), 2), "OptAir", S("A1"));
    ASSERT_TRUE(timer()->isActive());
    QPointer<frmcreate> old = window;
    // Done closes and unloads the window while its report is still pending.
    click("gxbutton");
    EXPECT_FALSE(frmcreate::isLoaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }));
    // Its timer went with it: no report can come.
    EXPECT_FALSE(services.messages.texts().join(QLatin1Char('|')).contains(S("loaded successfully")));
    window = &frmcreate::instance();
    // Two PINs fit one row of LoadedPin_Suppl_2 at four per row. The rows were written before the
    // report and stay.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl_2")), 1);
}

// Every network loads through the window, all and by range, into all three
// tables, and the report names what was stored.
struct NetworkCase {
    const char *code;
    const char *option;
    bool range;
};

// Names each parameter in gtest output as its code followed by 'range' or 'all'.
void PrintTo(const NetworkCase &c, std::ostream *os)
{
    *os << c.code << (c.range ? " range" : " all");
}

class FrmcreateNetworks : public ::testing::TestWithParam<NetworkCase>, public LoadWindowFixture<frmcreate> {};

TEST_P(FrmcreateNetworks, LoadsIntoAllThreeTables)
{
    const NetworkCase c = GetParam();
    const QString code = S(c.code);
    // A printed Latest batch of the same network, which the load must mark Older.
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus,lstatus) VALUES (?,'OLD','Printed','Latest')"),
                {code});
    // A fixed clock, so the stored date and time can be matched exactly. The hour 21 is stored as
    // 09 with PM, and the month and day carry no leading zeros.
    services.clock.current = QDateTime(QDate(2026, 3, 4), QTime(21, 7, 8));
    // The extension in capitals passes the extension check.
    const QString path = folder.file(S("pins.TXT"));
    pinfiles::writeFile(path, pinfiles::records(code, 12, "500"));
    if (c.range) {
        click(check("Check2"));
        edit("TextF")->setText(S("3"));
        // Range 3 to 30 on twelve records stores records 3 to 12, ten PINs.
        edit("TextT")->setText(S("30")); // beyond the file: stores 3 to 12
    }
    load(path, c.option, S("  Bt1 "));
    ASSERT_TRUE(waitForMessage(S("loaded successfully"))) << services.messages.texts().join(QLatin1Char('|')).toStdString();
    const qint64 stored = c.range ? 10 : 12;
    const qint64 first = c.range ? 3 : 1;
    const QString caption = code == S("ETISALAT") ? S("9MOBILE") : code;
    EXPECT_EQ(services.messages.last().text,
              caption + S(" PINs loaded successfully.\n\nUnits Loaded: ") + QString::number(stored)
                  + S("\nDenomination: N500"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(services.messages.last().title, S("Cardmill"));
    EXPECT_EQ(net(), caption);

    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='OLD' AND lstatus='Older'")), 1);
    const struct {
        const char *table;
        // PINs per row in that table.
        int perRow;
    } tables[] = {{"LoadedPin", 2}, {"LoadedPin_Suppl", 3}, {"LoadedPin_Suppl_2", 4}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        const QString table = S(t.table);
        // Rows are stored PINs divided by perRow, rounded up: 12 PINs give 6, 4 and 3 rows, and 10
        // give 5, 4 and 3. The reference typed as '  Bt1 ' is stored trimmed, with its case kept.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE indexrt='Bt1' AND tnetwork=? AND lstatus='Latest' "
                                       "AND printedby='Nil' AND rprintedby='Nil' AND pstatus='Unused' AND loadby='Admin' "
                                       "AND ldate='3/4/2026' AND ltime='09:07:08 PM'")
                            .arg(table),
                        {code}),
                  (stored + t.perRow - 1) / t.perRow);
        // Numbering starts at the first record's place in the file, 3 for a range load.
        EXPECT_EQ(count(QStringLiteral("SELECT min(counta) FROM %1 WHERE indexrt='Bt1'").arg(table)), first);
        // The first row's indexno is the reference, a dash, then the first record's number.
        EXPECT_EQ(folder.scalar(QStringLiteral("SELECT indexno FROM %1 WHERE indexrt='Bt1' ORDER BY rowid").arg(table))
                      .toString(),
                  QStringLiteral("Bt1-%1").arg(first));
        EXPECT_EQ(folder.scalar(QStringLiteral("SELECT denom1 FROM %1 WHERE indexrt='Bt1' ORDER BY rowid").arg(table))
                      .toString(),
                  S("500"));
        // The first row's PIN is what the parser makes of the first stored record, so the window
        // and the parser must agree on the grouping.
        EXPECT_EQ(folder.scalar(QStringLiteral("SELECT RPin FROM %1 WHERE indexrt='Bt1' ORDER BY rowid").arg(table))
                      .toString(),
                  loading::parsePinRecord(loading::Variant::AllDigits, code, loading::Pass::All,
                                          QString::fromLatin1(pinfiles::record(code, first, "500")))
                      ->pin);
    }
}

INSTANTIATE_TEST_SUITE_P(Six, FrmcreateNetworks,
                         ::testing::Values(NetworkCase{"MTN", "OptMtn", false}, NetworkCase{"MTN", "OptMtn", true},
                                           NetworkCase{"AIRTEL", "OptAir", false}, NetworkCase{"AIRTEL", "OptAir", true},
                                           NetworkCase{"ETISALAT", "OptEti", false},
                                           NetworkCase{"ETISALAT", "OptEti", true},
                                           NetworkCase{"GLO", "OptGlo", false}, NetworkCase{"GLO", "OptGlo", true},
                                           NetworkCase{"STARCOMMS", "OptStar", false},
                                           NetworkCase{"STARCOMMS", "OptStar", true},
                                           NetworkCase{"VISAFONE", "OptVisa", false},
                                           NetworkCase{"VISAFONE", "OptVisa", true}));

} // namespace

namespace {

TEST_F(Frmcreate, IndexAccessKeyLeadsToTheIndexBox)
{
    // In this window Alt+O leads to the index box, while in frmNewPin it leads to the first
    // option.
    QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(window->focusWidget(), edit("Text2"));
}

TEST_F(Frmcreate, ADatabaseThatCannotBeOpenedEndsTheJobWithItsMessages)
{
    // Moving the database file away makes opening it fail during the load.
    QFile::rename(folder.file(S("ZavIvi.kemb")), folder.file(S("moved.kemb")));
    load(writePins(S("MTN"), 2), "OptMtn", S("M1"));
    const QStringList texts = services.messages.texts();
    // Two messages: the first begins 'Startup exception!' and the second is the critical error.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(0).startsWith(S("Startup exception!")));
    EXPECT_EQ(services.messages.shown.at(1).icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.shown.at(1).title, S("Pelno Cardmill"));
    EXPECT_TRUE(fl()->isVisible());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_FALSE(QFile::exists(folder.file(S("ZavIvi.kemb")))); // no empty database made
}

TEST(LoadFile, ReadsAWholeFileAndCreatesAMissingOneEmpty)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("a.txt"));
    // One record whose middle byte is above 127.
    pinfiles::writeFile(present, {"x\xE9y"});
    // The file is read byte for byte as Latin-1, and writeFile ends each record with CR LF.
    EXPECT_EQ(PinLoadWindow::LoadFile(present), QString::fromLatin1("x\xE9y\r\n"));
    const QString missing = dir.filePath(QStringLiteral("b.txt"));
    EXPECT_TRUE(PinLoadWindow::LoadFile(missing).isEmpty());
    // A missing file is created empty by the call.
    EXPECT_TRUE(QFile::exists(missing));
    // A folder path yields empty text.
    EXPECT_TRUE(PinLoadWindow::LoadFile(dir.path()).isEmpty());
}

} // namespace

namespace {

TEST_F(Frmcreate, ARangeBeyondTheFileSaysThatNothingWasLoaded)
{
    click(check("Check2"));
    edit("TextF")->setText(S("20"));
    edit("TextT")->setText(S("30"));
    load(writePins(S("STARCOMMS"), 5), "OptStar", S("S1"));
    // The file's five PINs are counted even though none lies in the range.
    EXPECT_EQ(services.messages.last().text,
              S("The selected file holds 5 STARCOMMS PINs; none of them lies in the range 20 to 30. "
                "No voucher was loaded."));
    EXPECT_EQ(rowsOfAllTables(), 0);
    EXPECT_TRUE(fl()->isVisible());
}

} // namespace

namespace {

// A clock that cuts the chosen file short when the pass asks for the time,
// which it does once the file is open and before it reads a record.
class CuttingClock : public svc::ClockService {
public:
    // Cuts the file on every call while path is set. The members themselves are not changed, so
    // the method stays const.
    QDateTime now() const override
    {
        if (!path.isEmpty())
            QFile::resize(path, size);
        // A fixed time, so the stored date and time do not depend on when the test runs.
        return QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
    }
    // Empty path: the clock only returns its fixed time and touches no file.
    QString path;
    qint64 size = 0;
};

// Bad files loaded through the window as an operator would: what is stored
// and what the operator is told.
TEST_F(Frmcreate, BadFilesTable)
{
    // Each case has PINs of its own: a PIN loaded once is never loaded again.
    const auto joined = [](const char *code, int count, const QByteArray &end, qint64 first) {
        // Concatenates the records with the chosen line end. Numbering from first keeps each
        // case's PINs apart from the other cases'.
        QByteArray bytes;
        for (const QByteArray &line : pinfiles::records(S(code), count, "100", first))
            bytes += line + end;
        return bytes;
    };
    // UTF-16 little-endian: the mark, then each byte of 20 records followed by a zero byte.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : joined("AIRTEL", 20, "\r\n", 100))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // 64 KiB of bytes from a generator seeded with 7, so the same bytes on every run.
    QByteArray random(64 * 1024, '\0');
    QRandomGenerator generator(7);
    for (char &b : random)
        b = char(generator.bounded(256));
    // A record followed by 10 MiB of '7' on the same line, then a normal record. Only the second
    // is expected to be stored.
    QByteArray hugeLine = pinfiles::record(S("AIRTEL"), 601) + QByteArray(10 * 1024 * 1024, '7') + "\r\n";
    hugeLine += pinfiles::record(S("AIRTEL"), 602) + "\r\n";
    const QString report = S("AIRTEL PINs loaded successfully.\n\nUnits Loaded: %1\nDenomination: N100");

    const struct {
        const char *name;
        const char *option;
        QByteArray bytes;
        qint64 stored;
        QString message;   // the last message, exactly or (with a leading '*') in part
        // When set, the clock cuts the file to half its size as the pass asks for the time.
        bool cutWhileRead = false;
    } cases[] = {
        {"lfOnly", "OptAir", joined("AIRTEL", 20, "\n", 200), 20, report.arg(20)},
        {"crOnly", "OptAir", joined("AIRTEL", 20, "\r", 300), 20, report.arg(20)},
        {"utf8Mark", "OptAir", "\xEF\xBB\xBF" + joined("AIRTEL", 20, "\r\n", 400), 20, report.arg(20)},
        {"utf16", "OptAir", utf16, 0, S("*is UTF-16 or UTF-32 text, not a plain PIN text file. No voucher was loaded.")},
        {"nul", "OptAir", joined("AIRTEL", 3, "\r\n", 500) + QByteArray(1, '\0'), 0,
         S("*holds NUL bytes: it is not a plain PIN text file. No voucher was loaded.")},
        {"randomAsGlo", "OptGlo", random, 0, S("*holds NUL bytes")},
        {"randomWithoutNulAsGlo", "OptGlo", random.replace('\0', '\x01'), 0,
         S("No GLO PIN was found in the selected file. No voucher was loaded.")},
        {"hugeLine", "OptAir", hugeLine, 1, report.arg(1)},
        {"cutWhileRead", "OptAir", joined("AIRTEL", 20, "\r\n", 700), 0,
         S("*changed while it was being read. No voucher was loaded; load it again once it is complete."), true},
    };
    CuttingClock clock;
    int batch = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"})
            folder.exec(QStringLiteral("DELETE FROM %1").arg(S(table)));
        testing_support::unloadNow<frmcreate>();
        services.messages.clear();
        open();
        // A new file name and batch reference per case.
        const QString path = folder.file(QStringLiteral("bad%1.txt").arg(++batch));
        testing_support::writeBytes(path, c.bytes);
        clock.path = c.cutWhileRead ? path : QString();
        // Half the bytes; used only when path is set.
        clock.size = c.bytes.size() / 2;
        // The cutting clock is installed for this load only and replaced by the service clock
        // right after it.
        svc::setClock(&clock);
        load(path, c.option, QStringLiteral("B%1").arg(batch));
        if (c.stored > 0) {
            ASSERT_TRUE(waitForMessage(S("loaded successfully")));
        }
        svc::setClock(&services.clock);
        const ShownMessage last = services.messages.last();
        if (c.message.startsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(last.text.contains(c.message.mid(1))) << last.text.toStdString();
            // Refusals name the file with the platform's native separators.
            EXPECT_TRUE(last.text.contains(QDir::toNativeSeparators(path))) << last.text.toStdString();
            EXPECT_EQ(last.icon, svc::Icon::Critical);
            EXPECT_EQ(last.title, S("Pelno Cardmill"));
        } else {
            EXPECT_EQ(last.text, c.message);
        }
        // Two PINs per row in LoadedPin and four per row in LoadedPin_Suppl_2, rounded up:
        // hugeLine's one PIN gives one row in each.
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin")), (c.stored + 1) / 2);
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl_2")), (c.stored + 3) / 4);
        // Every stored PIN begins with a digit, so no bytes of a bad file ended up as a PIN.
        EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE RPin NOT GLOB '[0-9]*'")), 0);
        if (c.stored == 0) {
            EXPECT_TRUE(fl()->isVisible()); // ready for the right file at once
            EXPECT_FALSE(timer()->isActive());
        }
    }
}

// Pasted and dropped text obeys the key filters of the index and range boxes:
// text with a refused character is refused whole; allowed text goes in.
TEST_F(Frmcreate, PastedAndDroppedTextObeysTheKeyFilters)
{
    click(check("Check2")); // the range boxes take input
    const struct {
        const char *box;
        QString before;
        QString added;
        QString after;
    } cases[] = {
        {"TextF", S("5"), S("A-1/'x"), S("5")},
        {"TextF", S("5"), S(" 25"), S("5")},
        {"TextF", S("5"), S("\xbd"), S("5")},
        {"TextF", S("5"), S("25"), S("525")},
        {"TextT", S("10"), S("A-1/'x"), S("10")},
        {"TextT", S("10"), S("1e5"), S("10")},
        {"TextT", S("10"), S("40"), S("1040")},
        {"Text2", S("B7"), S("A-1/'x"), S("B7")},
        {"Text2", S("B7"), S("' OR '1'='1"), S("B7")},
        {"Text2", S("B7"), S("\xe4"), S("B7")},
        {"Text2", S("B7"), S("_7.2 x"), S("B7_7.2 x")},
    };
    // A refused paste or drop leaves the box as it was. A space is refused in a range box but
    // allowed in the index box, and characters above 127 are refused in all three.
    for (const auto &c : cases) {
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(std::string(c.box) + (drop ? " dropped " : " pasted ") + c.added.toStdString());
            QLineEdit *box = edit(c.box);
            box->setText(c.before);
            box->setFocus();
            // Cursor at the end without selection, so accepted text is appended after the existing
            // value.
            box->end(false);
            if (drop) {
                testing_support::dropText(box, c.added);
            } else {
                testing_support::pasteText(box, c.added);
            }
            EXPECT_EQ(box->text(), c.after);
        }
    }
    // Typed keys are filtered one by one, as before.
    QLineEdit *index = edit("Text2");
    index->clear();
    QTest::keyClicks(index, S("A-1/'x"));
    // '-', '/' and the quote are dropped one by one, leaving 'A1x', whereas the same text pasted
    // is refused whole.
    EXPECT_EQ(index->text(), S("A1x"));
}

} // namespace
