// A single quote in a user name or password: sign-in, "New Staff" and
// "Change Password" refuse it with one message, so that no account exists
// that cannot sign in, and every account they do write signs in.
#include "AccountText.h"
#include "ShellFixture.h"

namespace {

// Reads the literal as UTF-8, so non-ASCII text such as the typographic apostrophe reaches the
// code as one character.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Drives the real sign-in and staff windows against the fixture's database, so each refusal is
// checked both by its message and by the table staying unchanged.
class QuotedAccountText : public ShellTest {
protected:
    // Signs in through a fresh sign-in window; true when it signed in.
    bool signIn(const QString &user, const QString &password)
    {
        // Unloading first gives a fresh window with empty boxes; the window unloading itself after
        // the click is the sign of a successful sign-in.
        testing_support::unloadNow<Form1>();
        Form1 &window = Form1::instance();
        type(&window, "TUser", user);
        type(&window, "TPass", password);
        click(&window, "Command1");
        return !Form1::isLoaded();
    }
    // Fills and saves the staff window that the main window opened.
    static void saveStaff(QWidget *staff, const QString &name, const QString &password)
    {
        auto *nameBox = staff->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // A disabled name box is left as the window set it, so the cpw cases act on the account
        // already named there.
        if (nameBox->isEnabled()) {
            nameBox->clear();
            QTest::keyClicks(nameBox, name);
        }
        for (const char *box : {"t4", "t5"}) {
            auto *edit = staff->findChild<QLineEdit *>(QString::fromLatin1(box));
            edit->clear();
            QTest::keyClicks(edit, password);
        }
        // Saves with the first button, then closes with the second so the modal window ends and
        // the menu call can return.
        QTest::mouseClick(staff->findChild<QWidget *>(QStringLiteral("gxbutton1")), Qt::LeftButton);
        QTest::mouseClick(staff->findChild<QWidget *>(QStringLiteral("gxbutton2")), Qt::LeftButton);
    }
    // Runs a main-window menu item that opens the staff window.
    void staffThroughMenu(const char *item, const QString &name, const QString &password)
    {
        // Queued before the trigger, because the menu item does not return until the modal staff
        // window closes.
        whenModal([name, password](QWidget *staff) { saveStaff(staff, name, password); });
        Form2::instance().findChild<QAction *>(QString::fromLatin1(item))->trigger();
    }
};

TEST_F(QuotedAccountText, RefusedAlikeInTheThreeWindows)
{
    // Tunde gets a known password, so the final sign-in can show that the refused change left it
    // working.
    folder.exec(S("INSERT INTO tblusers (username, pasword, desig) VALUES ('Tunde', 'secret99', 'User')"));
    const QStringList before = users();
    const struct {
        const char *window; // "signIn", "nu" (New Staff) or "cpw" (Change Password)
        const char *name;
        const char *password;
    } cases[] = {
        {"signIn", "O'Brien", "whatever1"},
        {"signIn", "Tunde", "o'clock1"},
        {"signIn", "' OR '1'='1", "' OR '1'='1"},
        {"nu", "O'Brien", "whatever1"},
        {"nu", "Amaka", "o'clock1"},
        {"nu", "'", "''''''"},
        {"nu", "Ade' --", "secret99"},
        {"cpw", "Tunde", "o'clock1"},
        {"cpw", "Tunde", "'''''''"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.name + " / " + c.password);
        services.messages.clear();
        // Each case starts with Tunde signed in as a User, so the cpw cases target Tunde's own
        // row.
        app::CurrentUserName() = S("Tunde");
        app::CurrentUserDesig() = S("User");
        QString title;
        if (QString::fromLatin1(c.window) == QLatin1String("signIn")) {
            // Cleared first, so a name that is still empty after the attempt shows that the
            // refusal signed no one in.
            app::CurrentUserName().clear();
            EXPECT_FALSE(signIn(S(c.name), S(c.password)));
            EXPECT_TRUE(app::CurrentUserName().isEmpty());
            title = S("Log in :: Pelno Cardmill");
        } else {
            staffThroughMenu(c.window, S(c.name), S(c.password));
            // Both staff menu items show the "New Staff Setup" title.
            title = S("New Staff Setup");
        }
        const QStringList texts = services.messages.texts();
        // Exactly one message: the quote refusal, with no second message before or after it.
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(services.messages.last().text, S("A user name or password may not contain a single quote (')."));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, title);
        EXPECT_EQ(users(), before);
    }
    // The refused password change left Tunde's own password working.
    EXPECT_TRUE(signIn(S("Tunde"), S("secret99")));
}

TEST_F(QuotedAccountText, EveryAccountTheWindowsWriteSignsIn)
{
    app::CurrentUserName() = S("PELNO");
    app::CurrentUserDesig() = S("User");
    // A double quote, a semicolon, dashes and a percent sign are all accepted and stored as typed.
    staffThroughMenu("nu", S("O\"Brien-2"), S("a\"b;c--d%"));
    EXPECT_EQ(services.messages.last().text, S("Staff O\"Brien-2 registered successfully."));
    EXPECT_TRUE(signIn(S("O\"Brien-2"), S("a\"b;c--d%")));
    EXPECT_EQ(app::CurrentUserName(), S("O\"Brien-2"));

    // The sign-in made O"Brien-2 the current user, so cpw changes that account's password.
    app::CurrentUserDesig() = S("User");
    staffThroughMenu("cpw", QString(), S("new\\pass_%"));
    EXPECT_EQ(services.messages.last().text, S("User's details updated."));
    // Name and password both match ignoring case here, and the old password no longer signs in.
    EXPECT_TRUE(signIn(S("o\"brien-2"), S("NEW\\PASS_%")));
    EXPECT_FALSE(signIn(S("O\"Brien-2"), S("a\"b;c--d%")));
}

TEST(AccountTextRule, SingleQuoteOnly)
{
    // Only the straight single quote is refused, in either field; a double quote, a backtick or a
    // typographic apostrophe passes.
    EXPECT_TRUE(accounts::userNameAndPasswordAllowed(S("Tunde"), S("secret99")));
    EXPECT_TRUE(accounts::userNameAndPasswordAllowed(S("O\"Brien"), S("a`b\u2019c")));
    EXPECT_FALSE(accounts::userNameAndPasswordAllowed(S("O'Brien"), S("secret99")));
    EXPECT_FALSE(accounts::userNameAndPasswordAllowed(S("Tunde"), S("o'clock1")));
    EXPECT_FALSE(accounts::userNameAndPasswordAllowed(S("'"), QString()));
}

} // namespace
