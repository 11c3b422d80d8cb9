/*
 * Drives the sign-in window Form1 through the ShellTest fixture: it types into the two boxes,
 * clicks controls and presses keys. Each test then checks the recorded messages, the current user
 * name and designation, and whether the form is still loaded. The cases cover empty boxes, wrong
 * or padded input, letter case, quoted text, duplicate user rows, a missing database file, the
 * closing controls, and the state of a new window after a sign-in.
 */
#include "ShellFixture.h"

class SignIn : public ShellTest {
protected:
    // Types both boxes and signs in with the picture; returns the window
    // (still loaded when the sign-in failed).
    void signIn(const QString &user, const QString &password)
    {
        Form1 &window = Form1::instance();
        type(&window, "TUser", user);
        type(&window, "TPass", password);
        click(&window, "Command1");
    }
};

TEST_F(SignIn, RefusalsAndMatches)
{
    // Every message of the window carries this caption.
    const QString caption = QStringLiteral("Log in :: Pelno Cardmill");
    const QString failed = QStringLiteral("Authentication failed! Username or Password is incorrect.");
    // Empty user is checked before empty password. Names and passwords match whatever their letter
    // case: the lower-case name with the upper-case password signs in, and the stored spelling
    // becomes the current user. A trailing space, or a name of spaces only, fails.
    const struct {
        const char *user;
        const char *password;
        const char *message; // nullptr: signed in
        const char *name;
        const char *desig;
    } cases[] = {
        {"", "", "Enter username.", "", ""},
        {"", "pelno2026", "Enter username.", "", ""},
        {"PELNO", "", "Enter password.", "", ""},
        {"   ", "pelno2026", "Authentication failed! Username or Password is incorrect.", "", ""},
        {"PELNO", "wrong-one", "Authentication failed! Username or Password is incorrect.", "", ""},
        {"PELNO ", "pelno2026", "Authentication failed! Username or Password is incorrect.", "", ""},
        {"pelno", "PELNO2026", nullptr, "PELNO", "User"},
        {"VE-RUSK", "verusk2026", nullptr, "Ve-Rusk", "Admin"},
    };
    for (const auto &c : cases) {
        // Messages and the user globals persist from case to case, so each case starts them empty;
        // a failed case leaves the same window loaded for the next.
        services.messages.clear();
        app::CurrentUserName().clear();
        app::CurrentUserDesig().clear();
        signIn(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        if (c.message) {
            ASSERT_EQ(services.messages.shown.size(), 1) << c.user;
            EXPECT_EQ(services.messages.last().text, QString::fromLatin1(c.message)) << c.user;
            EXPECT_EQ(services.messages.last().title, caption);
            EXPECT_EQ(services.messages.last().icon,
                      services.messages.last().text == failed ? svc::Icon::Critical : svc::Icon::Exclamation);
            EXPECT_TRUE(Form1::isLoaded());
            EXPECT_TRUE(app::CurrentUserName().isEmpty());
        } else {
            EXPECT_TRUE(services.messages.shown.isEmpty()) << c.user;
            EXPECT_FALSE(Form1::isLoaded()) << c.user;
            EXPECT_EQ(app::CurrentUserName(), QString::fromLatin1(c.name));
            EXPECT_EQ(app::CurrentUserDesig(), QString::fromLatin1(c.desig));
            // A successful sign-in also leaves the application recordset open.
            EXPECT_TRUE(app::AppRecordset().isOpen());
        }
    }
}

TEST_F(SignIn, FailedAttemptSelectsThePasswordAndKeepsTheName)
{
    Form1 &window = Form1::instance();
    window.show();
    // The window is shown and made active so that hasFocus can hold on the password box.
    QApplication::setActiveWindow(&window);
    signIn(QStringLiteral("PELNO"), QStringLiteral("nope-nope"));
    auto *pass = child<QLineEdit>(&window, "TPass");
    EXPECT_EQ(child<QLineEdit>(&window, "TUser")->text(), QStringLiteral("PELNO"));
    // A failure keeps the typed name and selects the whole password, so typing replaces it.
    EXPECT_EQ(pass->selectedText(), QStringLiteral("nope-nope"));
    EXPECT_TRUE(pass->hasFocus());
    // Typing replaces the selected password; Enter in the password box signs in.
    QTest::keyClicks(pass, QStringLiteral("pelno2026"));
    QTest::keyClick(pass, Qt::Key_Return);
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("PELNO"));
}

TEST_F(SignIn, EnterKeysAndTheLoginLabel)
{
    Form1 &window = Form1::instance();
    // Enter in the user-name box does nothing; in the password box it signs in.
    type(&window, "TUser", QStringLiteral("PELNO"));
    // The password box is still empty here, yet no message appears, so Enter in the user box
    // triggers nothing.
    QTest::keyClick(child(&window, "TUser"), Qt::Key_Return);
    EXPECT_TRUE(services.messages.shown.isEmpty());
    type(&window, "TUser", QString());
    // An empty name with Enter in the password box is refused before the password is looked at.
    QTest::keyClick(child(&window, "TPass"), Qt::Key_Return);
    EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("Enter username.")});
    // The "Log in" label signs in as the picture does.
    type(&window, "TUser", QStringLiteral("PELNO"));
    type(&window, "TPass", QStringLiteral("pelno2026"));
    click(&window, "Label2");
    EXPECT_FALSE(Form1::isLoaded());
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("PELNO"));
}

TEST_F(SignIn, QuotedTextSignsNobodyIn)
{
    // Each pair holds quotes or comment marks in the name or the password.
    const char *attacks[][2] = {
        {"' OR '1'='1", "' OR '1'='1"},
        {"PELNO' --", "x"},
        {"PELNO", "' OR '1'='1"},
        {"O'Brien", "whatever1"},
    };
    for (const auto &attack : attacks) {
        services.messages.clear();
        signIn(QString::fromLatin1(attack[0]), QString::fromLatin1(attack[1]));
        ASSERT_EQ(services.messages.shown.size(), 1) << attack[0];
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, QStringLiteral("Log in :: Pelno Cardmill"));
        // The message is critical and carries the window's caption, but its text differs from the
        // wrong-credentials message.
        EXPECT_NE(services.messages.last().text,
                  QStringLiteral("Authentication failed! Username or Password is incorrect."));
        EXPECT_TRUE(Form1::isLoaded());
        EXPECT_TRUE(app::CurrentUserName().isEmpty());
    }
    // The user table still holds two rows after every quoted sign-in.
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from tblusers")).toInt(), 2);
}

TEST_F(SignIn, FirstOfTwoMatchingRowsDecides)
{
    // These two rows differ only in letter case, so both match the typed name and password; the
    // row inserted first supplies the name and designation.
    folder.exec(QStringLiteral("INSERT INTO tblusers (username, pasword, desig) VALUES ('Tunde', 'secret99', 'User')"));
    folder.exec(QStringLiteral("INSERT INTO tblusers (username, pasword, desig) VALUES ('TUNDE', 'SECRET99', 'Admin')"));
    signIn(QStringLiteral("tunde"), QStringLiteral("Secret99"));
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("Tunde"));
    EXPECT_EQ(app::CurrentUserDesig(), QStringLiteral("User"));
}

TEST_F(SignIn, UnreachableDatabaseShowsTheConnectionMessageThenTheError)
{
    // Without the database file, the sign-in shows a startup exception message first, then a
    // critical one, and nobody is signed in.
    QFile::remove(folder.file(app::kDatabaseFile));
    signIn(QStringLiteral("PELNO"), QStringLiteral("pelno2026"));
    ASSERT_EQ(services.messages.shown.size(), 2);
    EXPECT_TRUE(services.messages.shown.at(0).text.startsWith(QStringLiteral("Startup exception!\r\n")));
    EXPECT_EQ(services.messages.shown.at(1).icon, svc::Icon::Critical);
    EXPECT_TRUE(Form1::isLoaded());
    EXPECT_TRUE(app::CurrentUserName().isEmpty());
}

TEST_F(SignIn, CloseEndsTheProgramAndNothingElseDoes)
{
    // The close button and Label8 each end the process, as recorded by the fake process service.
    for (const char *control : {"cmdclose", "Label8"}) {
        services.process.ended = false;
        Form1 &window = Form1::instance();
        click(&window, control);
        EXPECT_TRUE(services.process.ended) << control;
    }
    // Escape and a close request from the window system leave it open.
    Form1 &window = Form1::instance();
    window.show();
    services.process.ended = false;
    QTest::keyClick(&window, Qt::Key_Escape);
    // Neither Escape nor a close request hides the window or ends the process.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(services.process.ended);
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(SignIn, EachOpeningStartsEmpty)
{
    signIn(QStringLiteral("PELNO"), QStringLiteral("pelno2026"));
    ASSERT_FALSE(Form1::isLoaded());
    // After a sign-in unloads the form, instance() builds a new window whose boxes are empty and
    // whose password box still hides its text.
    Form1 &again = Form1::instance();
    EXPECT_TRUE(child<QLineEdit>(&again, "TUser")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(&again, "TPass")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(&again, "TPass")->echoMode(), QLineEdit::Password);
}
