// The menu window: hidden load for the loading windows, its clock, its
// toolbar and drop-down commands, log-out, lock and the shut-down with its
// record in usertrack.
#include "LegacyFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>

namespace {

// Turns a UTF-8 literal into a QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// There is no set-up of its own: the first menu() call loads the menu window's default instance.
class Frmmenu : public LegacyFixture {
protected:
    frmmenu &menu() { return frmmenu::instance(); }
    QString label(const char *name) { return child<QLabel>(&menu(), name)->text(); }
    // Searches every QAction under the window and returns the first one whose data string equals
    // the tag, or nullptr when none does.
    QAction *item(const QString &tag)
    {
        const auto actions = menu().findChildren<QAction *>();
        for (QAction *a : actions)
            if (a->data().toString() == tag)
                return a;
        return nullptr;
    }
    // Asks the window to close as the operator does; true when it closed.
    bool askToClose()
    {
        // Returns QWidget::close's result, which is false when the close handler ignored the
        // event.
        menu().show();
        return menu().close();
    }
};

TEST_F(Frmmenu, LoadsHiddenWithItsDesignedClientSize)
{
    // Set before the load, so the check below shows that loading the window resets LoggedOut to
    // false.
    frmmenu::state().LoggedOut = true;
    ASSERT_FALSE(frmmenu::isLoaded());
    frmmenu &window = frmmenu::instance();
    EXPECT_TRUE(frmmenu::isLoaded());
    EXPECT_FALSE(window.isVisible());
    // The client size in the window's scale units must match its design values both while hidden
    // and after it is shown.
    EXPECT_EQ(window.ScaleWidth(), 19110);
    EXPECT_EQ(window.ScaleHeight(), 9480);
    EXPECT_FALSE(frmmenu::state().LoggedOut);
    // Label7 holds the fake clock's date, in the current locale's long format.
    EXPECT_EQ(label("Label7"), QLocale().toString(QDate(2026, 12, 12), QLocale::LongFormat));
    EXPECT_EQ(&frmmenu::instance(), &window); // one default instance
    // Shown, the client area keeps its size below the menu bar.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.ScaleWidth(), 19110);
    EXPECT_EQ(window.ScaleHeight(), 9480);
    // Shown with its menu bar, the outer window grows past the client height instead of shrinking
    // the client area.
    EXPECT_GT(window.height(), 632);
}

TEST_F(Frmmenu, ClockShowsTheTimeEveryTenthOfASecondUnseen)
{
    // The clock timer is a named child of the window and runs from load.
    QTimer *clock = child<QTimer>(&menu(), "Timer1");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100);
    QLabel *time = child<QLabel>(&menu(), "Label5");
    // Waits up to the support library's patience limit for the first tick to fill the label.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !time->text().isEmpty(); }, testing_support::kPatience));
    EXPECT_EQ(time->text(), S("2:05:09 PM"));
    // Moving the fake clock on by an hour changes the label within the wait, so every tick reads
    // the clock service again.
    services.clock.current = services.clock.current.addSecs(3600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return time->text() == S("3:05:09 PM"); }, testing_support::kPatience));
    // The clock runs although the window was never shown.
    EXPECT_FALSE(menu().isVisible());
}

TEST_F(Frmmenu, ToolbarHasItsButtonsItemsAndStartingStates)
{
    // index is the toolbar position; tags lists the data strings of the drop-down items in order,
    // with an empty string for an item that has no data.
    struct Button {
        int index;
        const char *caption;
        const char *tooltip;
        bool enabled;
        QStringList tags;
    };
    const Button buttons[] = {
        {1, "Registration", "Staff Registration", true, {S("gr"), S("mi"), S("ar")}},
        {3, "Administrator", "Admin. Options", false,
         {S("cu"), S(""), S("cr"), S(""), S("pcr"), S("ss"), S("urpt"), S("y"), S("cpw"), S("fs"), S("alout")}},
        {5, "Settings", "System Settings", false, {S("jlev"), S("imn"), S("slev")}},
        {7, "Users", "Users' Operation", true, {S("src"), S("e"), S("lout")}},
        {9, "Lock System", "Lock System", false, {}},
        {11, "Notifications", "Read Notifications", true, {}},
        {13, "About", "About Application", true, {}},
    };
    // Buttons sit at odd positions; each is followed by a separator or by nothing.
    for (const Button &b : buttons) {
        QAction *action = menu().button(b.index);
        ASSERT_NE(action, nullptr) << b.index;
        EXPECT_EQ(action->text(), S(b.caption));
        EXPECT_EQ(action->toolTip(), S(b.tooltip));
        EXPECT_EQ(action->isEnabled(), b.enabled) << b.caption;
        QStringList tags;
        if (action->menu())
            for (const QAction *i : action->menu()->actions())
                tags << i->data().toString();
        EXPECT_EQ(tags, b.tags) << b.caption;
        // The position after each button is either empty or a separator.
        EXPECT_TRUE(menu().button(b.index + 1) == nullptr || menu().button(b.index + 1)->isSeparator());
    }
    EXPECT_EQ(item(S("cpw"))->text(), S("Change Password"));
    EXPECT_EQ(item(S("slev"))->text(), S("Backup Database"));
    // Nothing follows the last button at 13.
    EXPECT_EQ(menu().button(14), nullptr);
}

TEST_F(Frmmenu, ButtonsElevenAndThirteenTellAndShowTheAboutBox)
{
    QWidget *aboutOwner = nullptr;
    // The about-box link is replaced by a recorder, so no dialog opens and its owner can be
    // checked.
    legacy::otherWindows().showAboutBox = [&](QWidget *owner) { aboutOwner = owner; };
    // Buttons with drop-downs (1, 3, 5, 7) and positions that hold no button (12, 14) do nothing
    // when clicked.
    for (int index : {1, 3, 5, 7, 12, 14})
        menu().mnu_ButtonClick(index);
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_EQ(aboutOwner, nullptr);

    // Notifications gives only an information message, since there are none to read.
    menu().button(11)->trigger();
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("No Notifications available."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(services.messages.last().title, S("Pelno Software"));
    menu().button(13)->trigger();
    // About is passed the menu window as its owner.
    EXPECT_EQ(aboutOwner, &menu());
}

TEST_F(Frmmenu, DropDownTagsOpenTheirWindowsAndCaseCounts)
{
    QStringList opened;
    // The links are replaced by recorders of which window each drop-down tag asked for.
    legacy::otherWindows().showCompanySettings = [&](QWidget *) { opened << S("settings"); };
    legacy::otherWindows().showLoadingWindow = [&](QWidget *) { opened << S("loading"); };
    item(S("jlev"))->trigger();
    item(S("slev"))->trigger();
    EXPECT_EQ(opened, (QStringList{S("settings"), S("loading")}));
    // Tags match with letter case kept, so JLEV, Slev, LOUT and Cpw do nothing; none of these
    // tags, nor the empty one, opens a linked window, shows a message or loads the administrators'
    // window.
    for (const char *tag : {"JLEV", "Slev", "LOUT", "Cpw", "gr", "ar", "cu", "cr", "src", "urpt", "pcr", "mi", ""})
        menu().mnu_ButtonMenuClick(S(tag));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_FALSE(frmAdmin::isLoaded());
    // Links left empty do nothing.
    legacy::otherWindows() = {};
    menu().mnu_ButtonMenuClick(S("jlev"));
    menu().mnu_ButtonClick(13);
}

TEST_F(Frmmenu, LogOutClosesOnlyItsOwnSignInRow)
{
    // Two sign-ins: the later one, with its own track row, is the window's current sign-in.
    const qint64 other = signInToMenu(admin::kAdministratorII, S("bello"), S("pw2"));
    const qint64 mine = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    menu().show();
    // Queues the answer the fake message service gives to the next question.
    services.messages.answerNext(svc::Answer::Yes);
    item(S("lout"))->trigger();
    EXPECT_EQ(services.messages.last().text, S("Are you sure you want to Log out of the Application?"));
    EXPECT_EQ(services.messages.last().buttons, svc::Buttons::YesNo);
    EXPECT_EQ(services.messages.last().title, svc::kProductTitle);
    // Only the current sign-in row gets the log-out mode and time; the earlier row keeps null.
    EXPECT_EQ(track(mine, "logout_mode").toString(), admin::kLoggedOut);
    EXPECT_EQ(track(mine, "logout_time").toString(), S("12/12/2026 2:05:09 PM"));
    EXPECT_TRUE(track(other, "logout_mode").isNull());
    EXPECT_TRUE(frmmenu::state().LoggedOut);
    EXPECT_FALSE(menu().isVisible());
    // Log-out clears the name, the designation and the held credentials, and hides the window.
    for (const char *name : {"Label3", "Label4", "uname", "pword"})
        EXPECT_TRUE(label(name).isEmpty()) << name;
    // The track id stays in Label8, so a later shutdown can update the same row.
    EXPECT_EQ(label("Label8"), QString::number(mine));
    // "Log out" of the Users menu leaves the administration buttons alone.
    EXPECT_TRUE(menu().button(3)->isEnabled());
    EXPECT_TRUE(menu().button(5)->isEnabled());
}

TEST_F(Frmmenu, AdministratorsLogOutLocksTheAdministrationButtons)
{
    signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    // Answered No, the administrators' log-out changes nothing.
    services.messages.answerNext(svc::Answer::No);
    menu().mnu_ButtonMenuClick(S("alout"));
    EXPECT_TRUE(menu().button(3)->isEnabled());
    EXPECT_FALSE(frmmenu::state().LoggedOut);
    EXPECT_EQ(label("uname"), S("okafor"));

    // With no answer queued, the second request goes through; this log-out also disables buttons 3
    // and 5.
    menu().mnu_ButtonMenuClick(S("alout"));
    EXPECT_FALSE(menu().button(3)->isEnabled());
    EXPECT_FALSE(menu().button(5)->isEnabled());
    EXPECT_TRUE(frmmenu::state().LoggedOut);
}

TEST_F(Frmmenu, LogOutWithoutASignInWritesNothing)
{
    const qint64 someone = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    // The fresh instance behind menu() has no sign-in, so there is no track row to close.
    testing_support::unloadNow<frmmenu>();
    menu().mnu_ButtonMenuClick(S("lout"));
    EXPECT_TRUE(frmmenu::state().LoggedOut);
    EXPECT_TRUE(track(someone, "logout_mode").isNull());
}

TEST_F(Frmmenu, CloseAnsweredNoStaysAndWritesNothing)
{
    const qint64 id = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    // Answered No, close returns false, the window stays shown, and nothing is written or ended.
    services.messages.answerNext(svc::Answer::No);
    EXPECT_FALSE(askToClose());
    EXPECT_TRUE(menu().isVisible());
    EXPECT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("Are you sure you want to exit the system?"));
    EXPECT_EQ(services.messages.last().title, S("Exit"));
    EXPECT_TRUE(track(id, "logout_mode").isNull());
    EXPECT_FALSE(services.process.ended);
}

TEST_F(Frmmenu, ShutdownWhileSignedIn)
{
    // The first answer, Yes, is to the exit question; logOutFirst answers the question that
    // follows about logging out.
    struct Case {
        svc::Answer logOutFirst;
        bool closes;
    };
    for (const Case c : {Case{svc::Answer::Yes, false}, Case{svc::Answer::No, true}}) {
        services.messages.clear();
        // Each round signs in anew and gets its own track row, so both flags are reset.
        services.process.ended = false;
        const qint64 id = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
        services.messages.answerNext(svc::Answer::Yes);
        services.messages.answerNext(c.logOutFirst);
        EXPECT_EQ(askToClose(), c.closes);
        ASSERT_GE(services.messages.shown.size(), 2);
        EXPECT_EQ(services.messages.shown.at(1).text,
                  S("You are not logged out! Please Logout first before you exit the Application.\r\n"
                    "Do you want to Logout before Shutdown?"));
        EXPECT_EQ(services.messages.shown.at(1).title, S("Shutdown"));
        EXPECT_EQ(services.process.ended, c.closes);
        // Answering Yes to logging out first cancels the close; no shutdown message follows and
        // the row is not written.
        if (!c.closes) {
            EXPECT_EQ(services.messages.shown.size(), 2);
            EXPECT_TRUE(track(id, "logout_mode").isNull());
            continue;
        }
        // Answering No ends the process: a critical message names the signed-in person and the
        // time, and the row gets the abortive shutdown mode.
        EXPECT_EQ(services.messages.last().text,
                  S(" A B O R T E D    A P P L I C A T I O N    S H U T D O W N    I N I T I A T E D    B Y    "
                    "OKAFOR, Ada Grace   at   12/12/2026 2:05:09 PM"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(track(id, "logout_mode").toString(), admin::kAbortiveShutdown);
    }
}

TEST_F(Frmmenu, ShutdownAfterLogOutUpdatesTheSameRowAgain)
{
    const qint64 id = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    menu().mnu_ButtonMenuClick(S("lout"));
    // One minute later, so the shutdown time can be told apart from the log-out time.
    services.clock.current = services.clock.current.addSecs(60);
    services.messages.clear();
    // Already logged out: there are two messages, the exit question and the normal-shutdown
    // notice, with no log-out question.
    EXPECT_TRUE(askToClose());
    ASSERT_EQ(services.messages.shown.size(), 2);
    // The name field is blank because log-out cleared the labels.
    EXPECT_EQ(services.messages.last().text,
              S(" N O R M A L    A P P L I C A T I O N    S H U T D O W N    I N I T I A T E D    B Y       at   "
                "12/12/2026 2:06:09 PM"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(services.messages.last().title, svc::kProductTitle);
    // The row closed at log-out is updated again, to a cold shutdown with the later time; no row
    // is added.
    EXPECT_EQ(track(id, "logout_mode").toString(), admin::kColdShutdown);
    EXPECT_EQ(track(id, "logout_time").toString(), S("12/12/2026 2:06:09 PM"));
    EXPECT_EQ(trackRows(), 1);
    EXPECT_TRUE(services.process.ended);
}

TEST_F(Frmmenu, ShutdownWithNobodySignedInWritesNothing)
{
    const qint64 someone = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    // The menu window is replaced by one with no sign-in, so closing it has no row to write.
    testing_support::unloadNow<frmmenu>();
    services.messages.answerNext(svc::Answer::Yes);
    services.messages.answerNext(svc::Answer::No);
    EXPECT_TRUE(askToClose());
    EXPECT_TRUE(track(someone, "logout_mode").isNull());
    EXPECT_TRUE(services.process.ended);
}

TEST_F(Frmmenu, EndingTheProcessRunsNoShutdown)
{
    const qint64 id = signInToMenu(admin::kAdministratorI, S("okafor"), S("pw1"));
    menu().show();
    // The program ends without asking the window: it is destroyed, not closed.
    testing_support::unloadNow<frmmenu>();
    QApplication::closeAllWindows();
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_TRUE(track(id, "logout_mode").isNull());
}

TEST_F(Frmmenu, LockBlackensAndStripsTheWindowUntilUnlocked)
{
    const qint64 id = addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    ASSERT_GT(id, 0);
    signInToMenu(admin::kAdministratorI, S("okafor"), S("Secret1"));
    // Copies the lock background picture from the application directory into the test folder, so
    // the picture below can load.
    testing_support::writeBytes(folder.file(S("tools/verusk-lckbg.jpg")), testing_support::readBytes(
                                                                             QStringLiteral(CARDMILL_APP_DIR "/tools/verusk-lckbg.jpg")));
    menu().show();
    bool strippedWhileLocked = false;
    // The lock screen is modal: this callback runs while trigger() is still blocked, records how
    // the menu looks behind it, and then unlocks.
    whenModal([&](QWidget *lock) {
        EXPECT_EQ(lock->objectName(), S("frmlock"));
        // While locked, the name label, the picture and the line are hidden, while the toolbar
        // stays shown.
        strippedWhileLocked = !child<QLabel>(&menu(), "Label3")->isVisible()
                              && !child<QLabel>(&menu(), "Picture1")->isVisible()
                              && !child<QWidget>(&menu(), "Line1")->isVisible()
                              && child<QToolBar>(&menu(), "mnu")->isVisible();
        auto *box = child<QLineEdit>(lock, "Text1");
        // The signed-in account's password, followed by Return, unlocks the screen.
        QTest::keyClicks(box, S("Secret1"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    menu().button(9)->trigger();
    EXPECT_TRUE(strippedWhileLocked);
    // After unlocking, the background stays black with the lock picture set.
    EXPECT_EQ(menu().backgroundColour(), QColor(Qt::black));
    EXPECT_FALSE(menu().backgroundPicture().isNull());
    // Unlocked, the window stays stripped.
    EXPECT_FALSE(frmlock::isLoaded() && frmlock::instance().isVisible());
    // The clock label is also left hidden.
    EXPECT_FALSE(child<QLabel>(&menu(), "Label5")->isVisible());
}

TEST_F(Frmmenu, LockIsOfferedOnlyWhileAnAdministratorIsSignedIn)
{
    addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    menu().show();
    // Asks for the lock as the toolbar does, whatever the button's state;
    // true when the lock screen came up (it is then unlocked at once).
    auto lockOpens = [&] {
        bool fired = false;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            fired = true;
            shown = frmlock::isLoaded() && frmlock::instance().isVisible();
            if (shown)
                frmlock::unload();
        });
        menu().mnu_ButtonClick(9);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }));
        return shown;
    };
    // Before any sign-in, the Lock button is disabled, no lock opens, and the window keeps its
    // white background and its labels.
    EXPECT_FALSE(menu().button(9)->isEnabled());
    EXPECT_FALSE(lockOpens());
    EXPECT_EQ(menu().backgroundColour(), QColor(Qt::white));
    EXPECT_TRUE(child<QLabel>(&menu(), "Label3")->isVisible());

    // Both log-out commands must withdraw the lock again.
    for (const char *tag : {"lout", "alout"}) {
        SCOPED_TRACE(tag);
        signInToMenu(admin::kAdministratorI, S("okafor"), S("Secret1"));
        EXPECT_TRUE(menu().button(9)->isEnabled());
        services.messages.answerNext(svc::Answer::Yes);
        menu().mnu_ButtonMenuClick(S(tag));
        EXPECT_FALSE(menu().button(9)->isEnabled());
        // Shown again because log-out hides the window.
        menu().show();
        EXPECT_FALSE(lockOpens());
        EXPECT_EQ(menu().backgroundColour(), QColor(Qt::white));
    }
    // No message containing UNLOCK was shown at any point.
    EXPECT_TRUE(services.messages.texts().filter(S("UNLOCK")).isEmpty());
}

TEST_F(Frmmenu, ChangePasswordOpensTheAdministratorsWindowAtItsFirstStep)
{
    bool checked = false;
    // The change-password command opens the administrators' window modally, with only the first
    // step of the change showing.
    whenModal([&](QWidget *window) {
        EXPECT_EQ(window->objectName(), S("frmAdmin"));
        EXPECT_EQ(child<QLabel>(window, "Label1")->text(), S("Administrators' Option"));
        EXPECT_EQ(child<QLabel>(window, "Label5")->text(), S("Change Admin. Password"));
        EXPECT_FALSE(child<QWidget>(window, "Frame1")->isVisible());
        EXPECT_TRUE(child<QWidget>(window, "Frame2")->isVisible());
        EXPECT_FALSE(child<QWidget>(window, "Frame3")->isVisible());
        // The sign-in controls outside the credentials frame stay.
        EXPECT_TRUE(child<QWidget>(window, "Text2")->isVisible());
        EXPECT_TRUE(child<QRadioButton>(window, "Option1")->isVisible());
        checked = true;
        // Closing ends the modal loop, so trigger() can return.
        window->close();
    });
    item(S("cpw"))->trigger();
    EXPECT_TRUE(checked);
}

} // namespace
