// The administrators' window: placeholders, the sign-in by designation with
// its attempt limit and sign-in log, and the two-step password change.
#include "LegacyFixture.h"

#include "ImageControl.h"
#include "gxbutton.h"

#include <QRadioButton>

namespace {

// Turns a UTF-8 literal into a QString, so expected texts and test data can be written as plain
// literals.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A sign-in attempt and the message it gives.
struct SignInCase {
    // Object name of the priority radio button to check; nullptr leaves every priority unchecked.
    const char *option;
    // An empty value is never typed: the box keeps its placeholder text (see the loop below).
    QString user;
    QString password;
    // The text of the single message box the attempt must produce.
    const char *message;
};

// Each test starts from a freshly loaded, shown and active administrators' window; the sign-in
// counter lives in frmAdmin::state(), not in the window, so it outlives reload().
class FrmAdmin : public LegacyFixture {
protected:
    FrmAdmin()
    {
        reload();
        // The window must be active, because the placeholder behaviour runs on focus changes, and
        // Qt only moves focus inside the active window.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The window loaded anew.
    void reload()
    {
        // Discards any instance left from earlier, so that instance() builds a new window with
        // fresh boxes, placeholders and frames.
        testing_support::unloadNow<frmAdmin>();
        window = &frmAdmin::instance();
        window->show();
    }
    QLineEdit *box(const char *name) { return child<QLineEdit>(window, name); }
    // Label3 shows the count of refused attempts; it stays empty until a refusal is counted.
    QString attempts() { return child<QLabel>(window, "Label3")->text(); }
    void choose(const char *option) { child<QRadioButton>(window, option)->setChecked(true); }
    // Focusing first lets the focus-in handling clear the placeholder, so the keys replace it
    // instead of being appended to it.
    void type(const char *name, const QString &text)
    {
        QLineEdit *b = box(name);
        b->setFocus();
        QTest::keyClicks(b, text);
    }
    void clickLogIn() { QTest::mouseClick(child<QWidget>(window, "Command1"), Qt::LeftButton); }
    // The operator's own order: priority first, then both boxes, then the Log In button.
    void signIn(const char *option, const QString &user, const QString &password)
    {
        choose(option);
        type("Text1", user);
        type("Text2", password);
        clickLogIn();
    }
    // Opens the window as the menu window's "Change Password" does.
    void changeMode()
    {
        window->setPasswordChangeMode();
    }
    void click(const char *button) { QTest::mouseClick(child<QWidget>(window, button), Qt::LeftButton); }
    // setText bypasses the focus handling, so no placeholder is cleared or restored around these
    // values.
    void fill(const char *first, const QString &a, const char *second, const QString &b)
    {
        box(first)->setText(a);
        box(second)->setText(b);
    }

    // Points at the default instance and is reset by reload(); the fixture does not own it.
    frmAdmin *window = nullptr;
};

TEST_F(FrmAdmin, PlaceholdersComeAndGoWithTheFocus)
{
    // Before any focus change, both boxes hold their placeholders, and the password box shows its
    // placeholder as plain text.
    QLineEdit *user = box("Text1");
    QLineEdit *password = box("Text2");
    EXPECT_EQ(user->text(), S("Enter Username..."));
    EXPECT_EQ(password->text(), S("Enter Password..."));
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(user->palette().color(QPalette::Base), QColor(255, 255, 192));

    // Focus alone clears the placeholder; typed text then shows in black.
    user->setFocus();
    EXPECT_TRUE(user->text().isEmpty());
    QTest::keyClicks(user, S("okafor"));
    EXPECT_EQ(user->palette().color(QPalette::Text), QColor(Qt::black));
    // Focus arrives as if by the Tab key, the way an operator moves from the user box to the
    // password box.
    password->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(password->text().isEmpty());
    QTest::keyClicks(password, S("pw"));
    // Once the password is typed, it is hidden both by the echo mode and by a symbol font.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->font().family(), S("Webdings"));
    // Focus back: a typed password is selected whole; an empty user box
    // shows its placeholder again once left.
    user->setFocus();
    // The user box is emptied while it has focus, so leaving it must bring the placeholder back.
    user->clear();
    password->setFocus();
    EXPECT_EQ(user->text(), S("Enter Username..."));
    // Returning to the password box selects what was typed, so the next keys overwrite it.
    EXPECT_EQ(password->selectedText(), S("pw"));
    // A password box left empty goes back to its plain-text placeholder, with Normal echo, so the
    // hint is readable.
    password->clear();
    user->setFocus();
    EXPECT_EQ(password->text(), S("Enter Password..."));
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
}

TEST_F(FrmAdmin, SignInRefusesMissingEntriesWithoutCounting)
{
    addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    // Closed first, so that the isOpen check after the loop shows that none of these refusals
    // reopened the connection.
    app::AppConnection()->close();
    // No priority chosen; then the user box left on its placeholder; then the password box left on
    // its placeholder. Each is refused before any credentials are checked.
    const SignInCase cases[] = {
        {nullptr, S("okafor"), S("Secret1"), "Select Log in Priority to Login."},
        {"Option1", QString(), S("Secret1"), "Supply Username matching with the selected priority."},
        {"Option1", S("okafor"), QString(), "Supply Password matching with the selected priority."},
    };
    for (const SignInCase &c : cases) {
        services.messages.clear();
        // Reloading per case clears the radio choice and the box contents left by the previous
        // case.
        reload();
        if (c.option)
            choose(c.option);
        // Skipping setText keeps the placeholder, which the sign-in treats as no entry at all.
        if (!c.user.isEmpty())
            box("Text1")->setText(c.user);
        if (!c.password.isEmpty())
            box("Text2")->setText(c.password);
        clickLogIn();
        // Exactly one message per case; streaming the expected text names the failing case.
        ASSERT_EQ(services.messages.shown.size(), 1) << c.message;
        EXPECT_EQ(services.messages.last().text, S(c.message));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
        // These refusals are not counted: the attempts label stays empty, and the counter is still
        // 0 after the loop.
        EXPECT_TRUE(attempts().isEmpty());
    }
    // Nothing was asked of the database.
    EXPECT_FALSE(app::AppConnection()->isOpen());
    EXPECT_EQ(frmAdmin::state().LoginAttempts, 0);
}

TEST_F(FrmAdmin, SignInFillsTheMenuWindowAndLogsTheDesignationNotThePassword)
{
    addAccount(admin::kAdministratorII, S("okafor"), S("Secret1"));
    // Starting the counter at 2 shows that a success resets it to 0 instead of merely not raising
    // it.
    frmAdmin::state().LoginAttempts = 2;
    // Typed with other letter case and blanks, the credentials still match.
    signIn("Option2", S(" OKAFOR "), S("secret1 "));
    EXPECT_TRUE(services.messages.shown.isEmpty()) << services.messages.last().text.toStdString();
    // A successful sign-in unloads the administrators' window and hands over to the menu window.
    EXPECT_FALSE(frmAdmin::isLoaded());
    EXPECT_EQ(frmAdmin::state().LoginAttempts, 0);
    frmmenu &menu = frmmenu::instance();
    EXPECT_TRUE(menu.isVisible());
    // Label3 shows the account's surname in capitals, a comma, then the given names; Label4 shows
    // the designation chosen by the radio button.
    EXPECT_EQ(child<QLabel>(&menu, "Label3")->text(), S("OKAFOR, Ada Grace"));
    EXPECT_EQ(child<QLabel>(&menu, "Label4")->text(), admin::kAdministratorII);
    // The menu keeps the credentials exactly as typed, blanks and letter case included, even
    // though the match ignored both.
    EXPECT_EQ(menu.uname(), S(" OKAFOR "));
    EXPECT_EQ(menu.pword(), S("secret1 "));
    // The Administrator (3) and Settings (5) toolbar buttons, disabled at load, are enabled by an
    // administrator's sign-in.
    EXPECT_TRUE(menu.button(3)->isEnabled());
    EXPECT_TRUE(menu.button(5)->isEnabled());
    // Exactly one usertrack row is written, and its id is shown in the menu's Label8.
    ASSERT_EQ(trackRows(), 1);
    const qint64 id = menu.trackId();
    EXPECT_EQ(child<QLabel>(&menu, "Label8")->text(), QString::number(id));
    EXPECT_EQ(track(id, "username").toString(), S(" OKAFOR "));
    EXPECT_EQ(track(id, "user_level").toString(), admin::kAdministratorII);
    EXPECT_EQ(track(id, "login_time").toString(), S("12/12/2026 2:05:09 PM"));
    // The password column of the sign-in row is left null.
    EXPECT_TRUE(track(id, "pasword").isNull());
    // SQLite's LIKE ignores ASCII letter case, and the fragment leaves out the first letter, so
    // this finds the password in either spelling in any of the three columns.
    EXPECT_EQ(folder.scalar(S("SELECT count(*) FROM usertrack WHERE username LIKE '%ecret%' OR pasword LIKE '%ecret%'"
                              " OR user_level LIKE '%ecret%'"))
                  .toLongLong(),
              0);
}

TEST_F(FrmAdmin, EnterInEitherBoxSignsIn)
{
    addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    choose("Option1");
    type("Text1", S("okafor"));
    type("Text2", S("Secret1"));
    // Return in the password box runs the same sign-in as the button: the track row is written and
    // the window unloads.
    QTest::keyClick(box("Text2"), Qt::Key_Return);
    EXPECT_EQ(trackRows(), 1);
    EXPECT_FALSE(frmAdmin::isLoaded());
}

TEST_F(FrmAdmin, EachAdministratorOfADesignationSignsInWithHisOwnName)
{
    addAccount(admin::kAdministratorI, S("first"), S("pass-one"));
    addAccount(admin::kAdministratorI, S("second"), S("pass-two"), S("Bello"), S("Musa"));
    // The match is on user name and password within the designation, not on the designation alone,
    // so the second account's name reaches the menu.
    signIn("Option1", S("second"), S("pass-two"));
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_EQ(child<QLabel>(&frmmenu::instance(), "Label3")->text(), S("BELLO, Musa"));
}

TEST_F(FrmAdmin, ThirdRefusalEndsTheProgramAndASuccessStartsTheCountAgain)
{
    addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    addAccount(admin::kAdministratorII, S("bello"), S("Other22"));
    // A wrong password and a wrong user name count alike.
    signIn("Option1", S("okafor"), S("wrong"));
    EXPECT_EQ(attempts(), S("1"));
    EXPECT_EQ(services.messages.last().text, S("Invalid password supplied for selected priority."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
    EXPECT_EQ(services.messages.last().title, S("False Log in"));
    // The refused password is selected and keeps focus, ready to be retyped.
    EXPECT_EQ(box("Text2")->selectedText(), S("wrong"));
    EXPECT_EQ(window->focusWidget(), box("Text2"));
    // Another administrator's password is no password of this designation.
    box("Text1")->setText(S("okafor"));
    box("Text2")->setText(S("Other22"));
    choose("Option1");
    clickLogIn();
    EXPECT_EQ(attempts(), S("2"));
    // The count lasts when the window is loaded anew.
    reload();
    EXPECT_TRUE(attempts().isEmpty());
    // An unknown user name counts like a wrong password; this third refusal reaches the limit.
    signIn("Option1", S("nobody"), S("Secret1"));
    // At three refusals the count is shown, a critical message is given, and the process is ended
    // through the fake process service.
    EXPECT_EQ(attempts(), S("3"));
    EXPECT_EQ(services.messages.last().text, S("Maximum Log in trial reached! Application exits."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, S("Application Closed"));
    EXPECT_TRUE(services.process.ended);
    // No refusal writes a usertrack row.
    EXPECT_EQ(trackRows(), 0);

    // The fake process end leaves the window in place, so a fourth click can still run with the
    // counter put back to 2.
    services.process.ended = false;
    frmAdmin::state().LoginAttempts = 2;
    box("Text1")->setText(S("okafor"));
    box("Text2")->setText(S("Secret1"));
    // A correct sign-in at two refusals resets the counter to 0 and does not end the process: the
    // limit applies to refusals only.
    clickLogIn();
    EXPECT_EQ(frmAdmin::state().LoginAttempts, 0);
    EXPECT_FALSE(services.process.ended);
}

TEST_F(FrmAdmin, ErrorsGoToTheErrorPathWithoutCounting)
{
    addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    // A designation that no account holds, and a single quote in either box, go to the error path:
    // a critical message titled with the window title.
    const SignInCase cases[] = {
        {"Option2", S("okafor"), S("Secret1"), "No account holds the designation \"Administrator II\"."},
        {"Option1", S("o'kafor"), S("Secret1"), "A user name or password may not contain a single quote (')."},
        {"Option1", S("okafor"), S("Sec'ret1"), "A user name or password may not contain a single quote (')."},
    };
    for (const SignInCase &c : cases) {
        services.messages.clear();
        choose(c.option);
        box("Text1")->setText(c.user);
        box("Text2")->setText(c.password);
        clickLogIn();
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, S(c.message));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, window->windowTitle());
        // After each error the password box is selected for retyping.
        EXPECT_EQ(box("Text2")->selectedText(), c.password);
    }
    // Errors are not counted as attempts and write no sign-in row.
    EXPECT_EQ(frmAdmin::state().LoginAttempts, 0);
    EXPECT_EQ(trackRows(), 0);
    EXPECT_TRUE(window->windowTitle().startsWith(S("System Admin. :: ")));
}

TEST_F(FrmAdmin, CloseUnloadsTheWindow)
{
    // The close button unloads the window rather than just hiding it.
    QTest::mouseClick(child<QWidget>(window, "cmdclose"), Qt::LeftButton);
    EXPECT_FALSE(frmAdmin::isLoaded());
}

TEST_F(FrmAdmin, ConfirmingTheCurrentPassword)
{
    // The test signs in to the menu first, because the change compares against the password the
    // menu holds.
    signInToMenu(admin::kAdministratorI, S("okafor"), S("Secret1"));
    changeMode();
    struct Case {
        QString current;
        QString again;
        const char *message;
        svc::Icon icon;
        const char *focus;
    };
    // Empty current password: focus goes to Text3. Empty retype: focus goes to Text4. Two
    // different entries: focus goes back to Text3. Two equal entries in the wrong case: critical,
    // since unlike the sign-in this comparison keeps letter case.
    const Case cases[] = {
        {QString(), S("x"), "Supply your Current Password.", svc::Icon::Exclamation, "Text3"},
        {S("Secret1"), QString(), "Retype your Current Password.", svc::Icon::Exclamation, "Text4"},
        {S("Secret1"), S("Secret2"), "Password does not match! Try again.", svc::Icon::Exclamation, "Text3"},
        // The confirmation compares exactly.
        {S("secret1"), S("secret1"), "Invalid Operation! Password does not match with previous.",
         svc::Icon::Critical, nullptr},
    };
    for (const Case &c : cases) {
        services.messages.clear();
        fill("Text3", c.current, "Text4", c.again);
        click("gxbutton1");
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, S(c.message));
        EXPECT_EQ(services.messages.last().icon, c.icon);
        EXPECT_EQ(services.messages.last().title, window->windowTitle());
        // Focus is checked only for the cases that name a box.
        if (c.focus) {
            EXPECT_EQ(window->focusWidget(), box(c.focus)) << c.message;
        }
        // Every refusal keeps the first step (Frame2) showing and the new-password step (Frame3)
        // hidden.
        EXPECT_TRUE(child<QWidget>(window, "Frame2")->isVisible());
        EXPECT_FALSE(child<QWidget>(window, "Frame3")->isVisible());
    }
    // The exact current password, entered twice, moves on: Frame2 hides and Frame3 shows.
    fill("Text3", S("Secret1"), "Text4", S("Secret1"));
    click("gxbutton1");
    EXPECT_EQ(services.messages.last().text, S("Now Supply your new Password."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_FALSE(child<QWidget>(window, "Frame2")->isVisible());
    EXPECT_TRUE(child<QWidget>(window, "Frame3")->isVisible());
}

TEST_F(FrmAdmin, NewPasswordRefusals)
{
    const qint64 id = addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    signInToMenu(admin::kAdministratorI, S("okafor"), S("Secret1"));
    changeMode();
    struct Case {
        QString fresh;
        QString again;
        const char *message;
        svc::Icon icon;
    };
    // Empty new password; empty retype; two different entries; and a quoted password, which the
    // sign-in would refuse and so is refused here too.
    const Case cases[] = {
        {QString(), S("x"), "Supply your New Password.", svc::Icon::Exclamation},
        {S("Fresh22"), QString(), "Retype your New Password.", svc::Icon::Exclamation},
        {S("Fresh22"), S("Fresh23"), "Password does not match! Try again.", svc::Icon::Exclamation},
        // A password no sign-in could ever use is not stored.
        {S("Fre'sh"), S("Fre'sh"), "A user name or password may not contain a single quote (').",
         svc::Icon::Critical},
    };
    for (const Case &c : cases) {
        services.messages.clear();
        // Text6 takes the new password and Text5 its retype.
        fill("Text6", c.fresh, "Text5", c.again);
        click("gxbutton2");
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, S(c.message));
        EXPECT_EQ(services.messages.last().icon, c.icon);
        // After every refusal the stored password is still the original one.
        EXPECT_EQ(passwordOf(id), S("Secret1"));
    }
}

TEST_F(FrmAdmin, PasswordChangesTwiceAndOnlyForTheSignedInAccount)
{
    const qint64 mine = addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    // A second account with the same designation and password shows that the update is limited to
    // the signed-in account.
    const qint64 other = addAccount(admin::kAdministratorI, S("bello"), S("Secret1"));
    // Signed in with blanks around the password, as the sign-in allows.
    signInToMenu(admin::kAdministratorI, S("okafor"), S(" Secret1"));
    changeMode();
    // The second change can only find the account if the first one also updated the password held
    // by the menu, which is checked next.
    for (const char *fresh : {"Fresh22", "Newer333"}) {
        services.messages.clear();
        fill("Text6", S(fresh), "Text5", S(fresh));
        click("gxbutton2");
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, S("Log in Attempts : Password changed successfully."));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
        EXPECT_EQ(passwordOf(mine), S(fresh));
        // The menu's copy follows the stored password, so later changes match the account again.
        EXPECT_EQ(frmmenu::instance().pword(), S(fresh));
    }
    // The other account with the same designation and password is untouched.
    EXPECT_EQ(passwordOf(other), S("Secret1"));
}

TEST_F(FrmAdmin, PasswordChangeSaysWhenNoAccountMatches)
{
    const qint64 id = addAccount(admin::kAdministratorI, S("okafor"), S("Secret1"));
    signInToMenu(admin::kAdministratorI, S("okafor"), S("Secret1"));
    // The stored password is changed behind the window, so the signed-in credentials no longer
    // match any row.
    folder.exec(S("UPDATE tblusers SET pasword='Elsewhere' WHERE id=?"), {id});
    changeMode();
    fill("Text6", S("Fresh22"), "Text5", S("Fresh22"));
    click("gxbutton2");
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    // With no row matched, the change reports a critical failure; neither the table nor the menu's
    // password changes.
    EXPECT_TRUE(services.messages.last().text.contains(S("The password was not changed.")));
    EXPECT_EQ(passwordOf(id), S("Elsewhere"));
    EXPECT_EQ(frmmenu::instance().pword(), S("Secret1"));
}

} // namespace
