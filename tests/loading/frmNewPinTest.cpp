// The 17-digit MTN loading window: its own design values, tab order and
// record rules, LoadedPin as its only table, and the checks it shares with
// the loading window.
#include "LoadWindowFixture.h"
#include "frmNewPin.h"
#include "frmcreate.h"

namespace {

// Byte-for-byte conversion of the test's ASCII literals into QString.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Refusals particular to this window carry this caption as their title. General ones, such as a
// missing file, carry the application title instead.
const QString kCaption = QStringLiteral("PIN Loading Window - 17 Digits MTN");

// Combines gtest's fixture with LoadWindowFixture for frmNewPin. The window, folder and services
// used below come from that base.
class FrmNewPin : public ::testing::Test, public LoadWindowFixture<frmNewPin> {};

TEST_F(FrmNewPin, HasItsOwnDesignValuesAndTabOrder)
{
    EXPECT_EQ(window->windowTitle(), kCaption);
    EXPECT_EQ(window->size(), QSize(404, 461)); // 6060 x 6915 twips
    EXPECT_EQ(find("Label4")->width(), 281);    // 4215 twips
    // Focus starts on the first network option, whereas the loading window starts on its file
    // button.
    EXPECT_EQ(window->focusWidget(), find("OptVisa"));
    const char *order[] = {"OptVisa", "OptStar", "OptMtn", "OptGlo", "OptEti", "OptAir", "UpDownT", "TextT",
                           "UpDownF", "TextF", "Check2", "Check1", "Text2", "gxbutton2", "Text1", "gxbutton",
                           "gxbutton1", "gxbutton3"};
    QStringList expected;
    for (const char *name : order)
        expected << S(name);
    // The focus chain's controls that Tab can reach, in chain order (Tab
    // enters the option group once; the arrows move within it).
    QStringList chain;
    // Walks the focus chain once round, from the window back to itself.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (((w->focusPolicy() & Qt::TabFocus) || qobject_cast<QRadioButton *>(w)) && w->isVisibleTo(window))
            chain << w->objectName();
    EXPECT_EQ(chain, expected);

    EXPECT_TRUE(check("Check1")->isChecked());
    EXPECT_EQ(edit("Text1")->text(), S("Select destination path name..."));
}

TEST_F(FrmNewPin, IndexAccessKeyLeadsToTheFirstControlOfTheOrder)
{
    // Focus is placed elsewhere first, so that the move made by the access key can be seen.
    edit("Text2")->setFocus();
    // Alt+O moves focus to the first option only. The option is not chosen, so net() stays empty.
    QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(window->focusWidget(), find("OptVisa"));
    EXPECT_FALSE(find<QRadioButton>("OptVisa")->isChecked());
    EXPECT_TRUE(net().isEmpty());
}

TEST_F(FrmNewPin, LoadsSeventeenDigitMtnIntoLoadedPinOnly)
{
    // Clears the loading window's shared variables, so the last check proves this load left them
    // alone.
    frmcreate::variables() = {};
    load(writePins(S("MTN"), 7), "OptMtn", S("N7"));
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    EXPECT_EQ(services.messages.last().text, S("MTN PINs loaded successfully.\n\nUnits Loaded: 7\nDenomination: N100"));
    // Two PINs per row: seven PINs make four rows. The fourth holds counta=7, and its second slot
    // counta1 is 0 because there is no eighth PIN.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE indexrt='N7'")), 4);
    EXPECT_EQ(count(S("SELECT counta1 FROM LoadedPin WHERE counta=7")), 0);
    // RPin1 holds the row's second PIN, grouped 4-4-4-5 as for the 17-character layout.
    EXPECT_EQ(folder.scalar(S("SELECT RPin1 FROM LoadedPin WHERE counta=1")).toString(),
              S("0000-0000-0050-00002"));
    // This window writes LoadedPin only. The two supplementary tables stay empty, unlike a load
    // through the loading window, which fills all three.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl")), 0);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin_Suppl_2")), 0);
    // Each window keeps its own variables; the loading window's count stays at the 0 set above.
    EXPECT_EQ(frmNewPin::variables().UnitsLoaded, 7);
    EXPECT_EQ(frmcreate::variables().UnitsLoaded, 0);
}

TEST_F(FrmNewPin, RangeLoadsCountFromTheTopOfTheFile)
{
    // Ticks LOAD RANGE, then asks for records 2 to 4 of the six in the file.
    click(check("Check2"));
    edit("TextF")->setText(S("2"));
    edit("TextT")->setText(S("4"));
    const QString path = folder.file(S("glo.txt"));
    pinfiles::writeFile(path, pinfiles::records(S("GLO"), 6, "1000"));
    load(path, "OptGlo", S("G4"));
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    // Field 6 read at its fixed place: "1000" gives "100".
    EXPECT_EQ(services.messages.last().text, S("GLO PINs loaded successfully.\n\nUnits Loaded: 3\nDenomination: N100"));
    // Three PINs: the row counta=2 pairs with 3, and counta=4 stands alone with counta1 0. The
    // numbers are places in the file, not counts from the start of the range.
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE denom='100' AND counta=2 AND counta1=3")), 1);
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin WHERE counta=4 AND counta1=0")), 1);
}

TEST_F(FrmNewPin, FortyThreeCharacterMtnRecordsAreNotItsLayout)
{
    // Three records built in the 43-character layout, which only the all-digits window accepts.
    QList<QByteArray> lines;
    for (int i = 1; i <= 3; ++i)
        lines << pinfiles::record(S("MTN"), i, "100", 43);
    const QString path = folder.file(S("mtn43.txt"));
    pinfiles::writeFile(path, lines);
    load(path, "OptMtn", S("N43"));
    // All three are refused, so no PIN of the network is found and no row is written.
    EXPECT_EQ(services.messages.last().text, S("No MTN PIN was found in the selected file. No voucher was loaded."));
    EXPECT_EQ(count(S("SELECT count(*) FROM LoadedPin")), 0);
}

TEST_F(FrmNewPin, MessagesNamingTheWindowCarryItsCaption)
{
    pickFile(writePins(S("MTN"), 2));
    chooseNetwork("OptMtn");
    typeIndex(S("B1"));
    click(check("Check2"));
    // From 20 is above the To box's value, which triggers this window's own range refusal.
    edit("TextF")->setText(S("20"));
    click("gxbutton1");
    EXPECT_EQ(services.messages.last().text, S("Invalid input! Increase value."));
    EXPECT_EQ(services.messages.last().title, kCaption);

    // A blank path is refused before any other check, under the application title rather than this
    // window's caption.
    edit("Text1")->setText(S("  "));
    click("gxbutton1");
    EXPECT_EQ(services.messages.last().text, S("Select Decrypted PIN file."));
    EXPECT_EQ(services.messages.last().title, S("Cardmill"));
}

TEST_F(FrmNewPin, BatchReferencesAreSharedWithTheLoadingWindow)
{
    {
        // A batch loaded through the loading window, then printed.
        frmcreate &other = frmcreate::instance();
        Q_UNUSED(other);
        testing_support::unloadNow<frmcreate>();
    }
    // A printed batch of another network under 'Shared1' still blocks 'shared1' here: references
    // are compared without letter case and across networks, and the message shows the reference in
    // upper case.
    folder.exec(S("INSERT INTO LoadedPin (tnetwork,indexrt,pstatus) VALUES ('AIRTEL','Shared1','Printed')"));
    services.messages.answerNext(svc::Answer::Ok);
    load(writePins(S("MTN"), 2), "OptMtn", S("shared1"));
    EXPECT_EQ(services.messages.last().text, S("Index Number: SHARED1 is already in use! Try another Index No."));
    EXPECT_EQ(services.messages.last().title, kCaption);

    // And an unprinted voucher loaded here blocks the loading window.
    services.messages.clear();
    // Retypes only the index; the file and the network chosen earlier are kept.
    edit("Text2")->clear();
    typeIndex(S("New1"));
    click("gxbutton1");
    ASSERT_TRUE(waitForMessage(S("loaded successfully")));
    // Closes this window. The unprinted vouchers it stored stay in LoadedPin for the loading
    // window's check.
    testing_support::unloadNow<frmNewPin>();
    frmcreate &loader = frmcreate::instance();
    loader.show();
    services.messages.clear();
    services.dialogs.files.enqueue(writePins(S("MTN"), 2, S("again.txt")));
    // The loading window is driven through findChild on loader, because window still points at the
    // frmNewPin just closed.
    QTest::mouseClick(loader.findChild<QWidget *>(S("gxbutton2")), Qt::LeftButton);
    loader.findChild<QRadioButton *>(S("OptMtn"))->setChecked(true);
    loader.findChild<QLineEdit *>(S("Text2"))->setText(S("New2"));
    QTest::mouseClick(loader.findChild<QWidget *>(S("gxbutton1")), Qt::LeftButton);
    EXPECT_EQ(services.messages.last().text,
              S("You are not allowed to load more MTN Vouchers! You need to print remaining unprinted MTN vouchers."));
    // The refusal carries the loading window's own caption, not this one's.
    EXPECT_EQ(services.messages.last().title, S("PIN Loading Window - All MTN Digits"));
    testing_support::unloadNow<frmcreate>();
    // window must point at a live frmNewPin again, because the earlier one was unloaded.
    window = &frmNewPin::instance();
}

} // namespace
