// The lock screen, the busy screen and the helper that hides a window's
// pictures and labels.
#include "LegacyFixture.h"

#include "Animation.h"
#include "ControlsVisible.h"
#include "ImageControl.h"
#include "Sound.h"
#include "frmcopy.h"

#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>

namespace {

// Turns a UTF-8 literal into a QString for the expected messages and typed passwords.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

class Frmlock : public LegacyFixture {
protected:
    // Each test starts with okafor signed in as an administrator, the lock shown and active, and
    // the main-window link pointing at the fixture's own window.
    Frmlock()
    {
        addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
        signInToMenu(admin::kAdministratorI, S("okafor"), S("Secret1"));
        // The link returns the fixture's window, so a test can check what unlocking does to it,
        // such as the white background.
        legacy::otherWindows().mainWindow = [this]() -> QWidget * { return &main; };
        lock = &frmlock::instance();
        lock->show();
        lock->activateWindow();
        // Key clicks go to the active window, so the tests below need the lock active before they
        // type.
        EXPECT_TRUE(QTest::qWaitForWindowActive(lock));
    }
    // Puts back the default sound player after tests that replace it.
    ~Frmlock() override { legacy::setSoundPlayer(nullptr); }
    QLineEdit *box() { return child<QLineEdit>(lock, "Text1"); }
    // Clears the box, types the text and presses Return, which submits it as one unlock attempt.
    void enter(const QString &text)
    {
        box()->clear();
        QTest::keyClicks(box(), text);
        QTest::keyClick(box(), Qt::Key_Return);
    }

    QMainWindow main;
    frmlock *lock = nullptr;
};

TEST_F(Frmlock, EmptyBoxOnlyWarns)
{
    // An empty box only warns. The lock stays and focus returns to the box for another try.
    enter(QString());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("No Password supplied! Supply UNLOCKING Password."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
    EXPECT_EQ(services.messages.last().title, svc::kProductTitle);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->focusWidget(), box());
}

TEST_F(Frmlock, WrongPasswordIsAnIntrusion)
{
    // Another account's password, or the right one with the wrong name,
    // unlocks nothing.
    addAccount(admin::kAdministratorI, S("bello"), S("Other22"));
    // Both a wrong password and another administrator's correct password count as an intrusion,
    // because only the signed-in account's password unlocks.
    for (const char *typed : {"wrong", "Other22"}) {
        services.messages.clear();
        enter(S(typed));
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, S("UNAUTHORISED INTRUSION ATTEMPT!\r\n\r\nKeep Off, Security Alerted."));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, S("System Locked"));
        // The whole typed text is selected, so the next keys replace it.
        EXPECT_EQ(box()->selectedText(), S(typed));
        EXPECT_TRUE(lock->isVisible());
    }
}

TEST_F(Frmlock, SignedInAdministratorsPasswordUnlocks)
{
    QTimer *alarm = child<QTimer>(lock, "Timer2");
    EXPECT_FALSE(alarm->isActive());
    EXPECT_EQ(alarm->interval(), 100);
    alarm->start();
    // Other keys type into the box as usual.
    enter(S("secret1"));
    // Typing secret1 unlocked an account stored as Secret1, so letter case is ignored in this
    // comparison. No message is shown.
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_FALSE(frmlock::isLoaded());
    EXPECT_FALSE(alarm && alarm->isActive());
    EXPECT_EQ(main.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(Frmlock, NobodySignedInUnlocksNothing)
{
    // With the menu unloaded nobody is signed in, so even the right password gives the intrusion
    // message.
    testing_support::unloadNow<frmmenu>();
    enter(S("Secret1"));
    EXPECT_EQ(services.messages.last().title, S("System Locked"));
    EXPECT_TRUE(frmlock::isLoaded());
}

TEST_F(Frmlock, UnlocksOnceTheDatabaseAnswersAgain)
{
    // A fault of a statement on the open connection, and a database file
    // that cannot be opened at all; each is put right before the next try.
    struct Fault {
        const char *name;
        std::function<void()> make;
        std::function<void()> mend;
    };
    // The database file and a second name in the same folder, used to move the file out of the
    // way.
    const QString database = folder.file(app::kDatabaseFile);
    const QString away = folder.file(S("away.kemb"));
    const Fault faults[] = {
        {"table gone", [&] { folder.exec(S("ALTER TABLE tblusers RENAME TO tblusers_away")); },
         [&] { folder.exec(S("ALTER TABLE tblusers_away RENAME TO tblusers")); }},
        {"file gone",
         [&] {
             // The connection is closed first, so the file is not held open while it is renamed.
             app::AppConnection()->close();
             ASSERT_TRUE(QFile::rename(database, away));
         },
         [&] { ASSERT_TRUE(QFile::rename(away, database)); }},
    };
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.name);
        // A successful retry in the previous case unloaded the lock, so it is loaded and shown
        // again here.
        if (!frmlock::isLoaded()) {
            lock = &frmlock::instance();
            lock->show();
        }
        services.messages.clear();
        fault.make();
        enter(S("Secret1"));
        ASSERT_FALSE(services.messages.shown.isEmpty());
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, svc::kProductTitle);
        EXPECT_TRUE(frmlock::isLoaded() && lock->isVisible());
        // The typed password is kept after a failure, so pressing Return alone retries it once the
        // fault is mended.
        EXPECT_EQ(box()->text(), S("Secret1"));

        fault.mend();
        services.messages.clear();
        QTest::keyClick(box(), Qt::Key_Return);
        EXPECT_TRUE(services.messages.shown.isEmpty()) << services.messages.last().text.toStdString();
        EXPECT_FALSE(frmlock::isLoaded());
    }
}

TEST_F(Frmlock, CannotBeClosedOrEscaped)
{
    // close returns false because the lock refuses to close. Escape does not hide it either.
    EXPECT_FALSE(lock->close());
    QTest::keyClick(lock, Qt::Key_Escape);
    EXPECT_TRUE(lock->isVisible());
}

TEST_F(Frmlock, AlarmPlaysItsSoundAndStopsOnAnError)
{
    QStringList played;
    // This player records each path and reports success, so one alarm tick plays the ring sound
    // from the application's tools folder.
    legacy::setSoundPlayer([&](const QString &path, QString *) {
        played << path;
        return true;
    });
    lock->Timer2_Timer();
    EXPECT_EQ(played, QStringList{app::appPath(S("tools/ringin.wav"))});
    QTimer *alarm = child<QTimer>(lock, "Timer2");
    alarm->start();
    // This player fails with an error text. The tick then stops the alarm timer and shows that
    // text as a critical message.
    legacy::setSoundPlayer([](const QString &, QString *error) {
        *error = S("No sound player is available.");
        return false;
    });
    lock->Timer2_Timer();
    EXPECT_FALSE(alarm->isActive());
    EXPECT_EQ(services.messages.last().text, S("No sound player is available."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
}

TEST_F(Frmlock, RandomBorderColourIsOneOfTheFirstNinePaletteEntries)
{
    QList<QColor> allowed;
    // Entries 0 through 8 of the palette are the colours the random border may take.
    for (int n = 0; n <= 8; ++n)
        allowed << frmlock::QBColor(n);
    // Fifty draws, each checked against the nine allowed colours.
    for (int i = 0; i < 50; ++i) {
        lock->RandomBorderColour();
        EXPECT_TRUE(allowed.contains(lock->borderColour())) << lock->borderColour().name().toStdString();
    }
    // Two entries are pinned to exact colours: entry 4 is dark red and entry 7 is light grey.
    EXPECT_EQ(frmlock::QBColor(4), QColor(128, 0, 0));
    EXPECT_EQ(frmlock::QBColor(7), QColor(192, 192, 192));
}

TEST(SetControlsVisible, HidesPicturesAndLabelsOnly)
{
    testing_support::FakeServices services;
    frmmenu &menu = frmmenu::instance();
    // The toolbar and Line1 are neither pictures nor labels, so hiding must leave them visible.
    QWidget *others[] = {menu.findChild<QToolBar *>(QStringLiteral("mnu")),
                         menu.findChild<QWidget *>(QStringLiteral("Line1"))};
    // An Animation added at run time stays visible, while an added ImageControl is hidden and
    // shown again with the other pictures.
    auto *animation = new app::Animation(&menu);
    auto *image = new legacy::ImageControl(&menu);
    menu.show();
    legacy::SetControlsVisible(&menu, false);
    for (const char *name : {"Label1", "Label3", "Label5", "Label7", "Picture1", "Image1", "Image3", "Image8"})
        EXPECT_FALSE(menu.findChild<QWidget *>(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_FALSE(image->isVisible());
    for (QWidget *w : others)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(animation->isVisible());
    legacy::SetControlsVisible(&menu, true);
    EXPECT_TRUE(menu.findChild<QWidget *>(QStringLiteral("Label3"))->isVisible());
    EXPECT_TRUE(image->isVisible());
    // A widget with no children gives the call nothing to change.
    QWidget empty;
    legacy::SetControlsVisible(&empty, false);
    testing_support::unloadNow<frmmenu>();
}

class Frmcopy : public LegacyFixture {
protected:
    // Unloads the copy window after each test, in addition to the windows the base fixture
    // unloads.
    ~Frmcopy() override { testing_support::unloadNow<frmcopy>(); }
};

TEST_F(Frmcopy, PlaysCentredOnTheMenuWindowThenShowsIt)
{
    // The animation file is copied from the application folder into the test folder, where the
    // window looks for it.
    testing_support::writeBytes(folder.file(S("fc.avi")),
                                testing_support::readBytes(QStringLiteral(CARDMILL_APP_DIR "/fc.avi")));
    frmcopy::load();
    ASSERT_TRUE(frmcopy::isLoaded());
    frmcopy &window = frmcopy::instance();
    EXPECT_TRUE(window.isVisible());
    // The window is placed at the position the menu window gives for centring a window of this
    // size.
    EXPECT_EQ(window.pos(), frmmenu::instance().centredPosition(window.size()));
    EXPECT_TRUE(child<app::Animation>(&window, "fl")->isPlaying());
    QTimer *timer = child<QTimer>(&window, "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_FALSE(frmmenu::instance().isVisible());
    // One tick hides the copy window and shows the menu again. The unload follows later, so the
    // check below waits for it.
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(frmmenu::instance().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return !frmcopy::isLoaded(); }, testing_support::kPatience));
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(Frmcopy, MissingAnimationIsReportedAsAnError)
{
    // Without fc.avi, loading reports one critical message with no success text and still shows
    // the menu.
    frmcopy::load();
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_FALSE(services.messages.last().text.contains(S("uccess")));
    EXPECT_EQ(services.messages.last().title, svc::kProductTitle);
    EXPECT_TRUE(frmmenu::instance().isVisible());
    // Passes whether the window was never left loaded or is loaded but hidden.
    EXPECT_FALSE(frmcopy::isLoaded() && frmcopy::instance().isVisible());
}

TEST_F(Frmcopy, ClosingItForAnyReasonShowsTheMenuWindow)
{
    testing_support::writeBytes(folder.file(S("fc.avi")),
                                testing_support::readBytes(QStringLiteral(CARDMILL_APP_DIR "/fc.avi")));
    frmcopy::load();
    // Closing directly, without any tick, also brings the menu window back.
    frmcopy::instance().close();
    EXPECT_TRUE(frmmenu::instance().isVisible());
}

} // namespace
