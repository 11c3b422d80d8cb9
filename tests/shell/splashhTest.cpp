/*
 * Tests the startup splash screen, both its pure rules (the status text for each count and the
 * decision taken at count 65 from the vital files) and the splashh window itself. The fixture puts
 * the animation file and tools folder into the test folder, so every vital check passes unless a
 * test removes one. tickTo stops the real timer and calls Timer4_Timer directly, collecting each
 * distinct Label1 text along the way. The tests count up to 99, then check the hand-over at 100 to
 * the maximised main window and the modal sign-in. They also cover the pause at 65 when a file is
 * missing, the refused close and the real 100 ms timer.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

namespace {
// Writes one byte so the file exists and is not empty; a failed open ends only this helper, not
// the calling test.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

class StartupScreen : public ShellTest {
protected:
    void SetUp() override
    {
        // Both are recreated on each SetUp call, so MissingAnimationPausesForTheSetUp can call
        // SetUp again to restore what its previous pass deleted.
        touch(folder.file(QStringLiteral("fc.avi")));
        QDir().mkpath(folder.file(QStringLiteral("tools")));
    }
    // Ticks until the count reaches last (the hand-over at 100 excluded).
    QStringList tickTo(int last)
    {
        QStringList texts;
        splashh &screen = splashh::instance();
        // With the timer stopped, only the explicit ticks below advance the count, so real 100 ms
        // ticks cannot interleave and skip a text.
        screen.Timer4->stop();
        while (screen.count() < last) {
            screen.Timer4_Timer();
            const QString now = text(&screen, "Label1");
            // Only changes are kept, so each status appears once even though it stays on screen
            // for many ticks.
            if (texts.isEmpty() || texts.last() != now)
                texts << now;
        }
        return texts;
    }
};

TEST(StartupRules, TextsChangeOnlyAtTheirCounts)
{
    for (int count = 0; count <= 101; ++count) {
        // A non-null text marks a change; at every other count, including 0 and those past 100,
        // the label keeps its text.
        const bool changes = count == 30 || count == 45 || count == 85 || count == 95;
        EXPECT_EQ(!startup::statusTextFor(count).isNull(), changes) << count;
    }
}

// All eight combinations appear: all three present gives Authenticate, only the database missing
// gives Nothing, and any other missing file gives Setup.
TEST(StartupRules, VitalFilesDecideTheStepAt65)
{
    using startup::VitalCheck;
    const struct {
        bool database, animation, tools;
        VitalCheck outcome;
    } table[] = {
        {true, true, true, VitalCheck::Authenticate}, {true, true, false, VitalCheck::Setup},
        {true, false, true, VitalCheck::Setup},       {true, false, false, VitalCheck::Setup},
        {false, true, false, VitalCheck::Setup},      {false, false, true, VitalCheck::Setup},
        {false, false, false, VitalCheck::Setup},     {false, true, true, VitalCheck::Nothing},
    };
    for (const auto &row : table)
        EXPECT_EQ(startup::checkVitalFiles(row.database, row.animation, row.tools), row.outcome)
            << row.database << row.animation << row.tools;
}

TEST_F(StartupScreen, CountsThroughTheTextsAndHandsOver)
{
    splashh::load();
    splashh &screen = splashh::instance();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(screen.Timer4->isActive());
    EXPECT_EQ(screen.Timer4->interval(), 100);
    // Six texts: the first before count 30, then the changes at 30 and 45, the Authenticate text
    // chosen at 65, and the changes at 85 and 95.
    EXPECT_EQ(tickTo(99),
              (QStringList{QStringLiteral("Initializing..."),
                           QStringLiteral("Preparing your system for startup use, verifying components..."),
                           QStringLiteral("Checking for vital files and folders..."),
                           QStringLiteral("Authenticating System Objects for safe running of Application..."),
                           QStringLiteral("Performing final verifications on Application Initialization..."),
                           QStringLiteral("Ready...")}));
    EXPECT_EQ(text(&screen, "Label3"), QStringLiteral("99"));
    // frminit stays unloaded because every vital file was present at 65.
    EXPECT_FALSE(frminit::isLoaded());

    // At 100 the screen goes, the main window is shown maximised and the
    // sign-in opens modally over it; the tick returns once it has closed.
    bool mainShownUnderSignIn = false;
    // The callback runs while the sign-in is modal, so the flag records the windows' state at that
    // moment; pressing Return in the password field ends the dialog.
    whenModal([&](QWidget *signIn) {
        mainShownUnderSignIn = Form2::isLoaded() && Form2::instance().isVisible()
                               && (Form2::instance().windowState() & Qt::WindowMaximized) && !splashh::isLoaded();
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TUser")), QStringLiteral("PELNO"));
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), QStringLiteral("pelno2026"));
        QTest::keyClick(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), Qt::Key_Return);
    });
    // This is the tick at 100; it blocks in the modal sign-in and returns only after the callback
    // has closed it.
    screen.Timer4_Timer();
    EXPECT_TRUE(mainShownUnderSignIn);
    EXPECT_FALSE(splashh::isLoaded());
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("PELNO"));
    EXPECT_FALSE(Form1::isLoaded());
    EXPECT_TRUE(services.messages.shown.isEmpty());
    // Lets queued events run before the fixture tears down.
    QTest::qWait(0);
}

TEST_F(StartupScreen, MissingAnimationPausesForTheSetUp)
{
    for (const char *missing : {"fc.avi", "tools"}) {
        // Unloading both windows means each pass starts with no screen and no set-up window from
        // the previous pass.
        testing_support::unloadNow<splashh>();
        testing_support::unloadNow<frminit>();
        SetUp();
        if (QString::fromLatin1(missing) == QLatin1String("fc.avi"))
            QFile::remove(folder.file(QStringLiteral("fc.avi")));
        else
            QDir(folder.file(QStringLiteral("tools"))).removeRecursively();
        splashh &screen = splashh::instance();
        tickTo(65);
        EXPECT_EQ(text(&screen, "Label1"), QStringLiteral("Creating vital System Objects for first time use..."))
            << missing;
        EXPECT_FALSE(screen.Timer4->isActive());
        ASSERT_TRUE(frminit::isLoaded());
        EXPECT_TRUE(frminit::instance().isVisible());
        // The count stops at 65 and does not go on to 66, since the timer is stopped while the
        // set-up window is open.
        EXPECT_EQ(screen.count(), 65);
    }
}

TEST_F(StartupScreen, OnlyTheDatabaseMissingChangesNothingAt65)
{
    splashh &screen = splashh::instance();
    // The database goes after tick 64, so only the check at 65 sees it missing; the table above
    // maps this case to Nothing.
    tickTo(64);
    QFile::remove(folder.file(app::kDatabaseFile));
    tickTo(65);
    EXPECT_EQ(text(&screen, "Label1"), QStringLiteral("Checking for vital files and folders..."));
    EXPECT_FALSE(frminit::isLoaded());
    tickTo(85);
    EXPECT_EQ(text(&screen, "Label1"),
              QStringLiteral("Performing final verifications on Application Initialization..."));
}

TEST_F(StartupScreen, ACloseRequestIsRefused)
{
    splashh::load();
    splashh &screen = splashh::instance();
    screen.close();
    EXPECT_TRUE(screen.isVisible());
    // Refusing the close must not end the process either.
    EXPECT_FALSE(services.process.ended);
}

TEST_F(StartupScreen, RealTimerCounts)
{
    splashh::load();
    splashh &screen = splashh::instance();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.count() >= 3; }, testing_support::kPatience));
    EXPECT_EQ(text(&screen, "Label3"), QString::number(screen.count()));
    // Stopped so the real timer does not keep ticking after the test.
    screen.Timer4->stop();
}
