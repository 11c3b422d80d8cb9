/*
 * Drives the main window (the Form2 singleton) through its menus, toolbar and the windows they
 * open, and checks the effects on the shared user globals, the fixture's fake message, shell and
 * process services, and the count labels. The MainWindow fixture looks up actions on the main
 * window by object name and seeds LoadedPin rows in the test folder's database. A handler for a
 * modal window is armed with whenModal before the call that opens it, and the checks after that
 * call expect the window already answered. A toolbar click that may pop a menu is preceded by
 * notePopup, which records and closes whatever menu appears.
 */
#include "ShellFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWindow>

#include "WindowHelpers.h"
#include "frmcreate.h"

namespace {

// Lists a menu's visible entries in order, with "-" for each separator, so a menu can be compared
// against its designed layout; hidden actions are left out entirely.
QStringList visibleItems(QMenu *menu)
{
    QStringList items;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return items;
}

// The pop-up menu on screen, closed after noting it (queued before the
// toolbar click that opens it). A menu opens within the click, so the note
// runs inside the menu's own event loop; after a click that opens none it
// runs at the next turn of the event loop and finds no menu.
void notePopup(QString *title)
{
    QTimer::singleShot(0, [title] {
        // With no pop-up open this finds null and leaves the title untouched, so callers start
        // from an empty string; closing the menu ends its exec so the click can return.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            *title = menu->objectName();
            menu->close();
        }
    });
}

} // namespace

// Fixture for the main-window tests: action finds a QAction among the singleton's children by
// object name, and addVouchers seeds unprinted vouchers.
class MainWindow : public ShellTest {
protected:
    QAction *action(const char *name) { return child<QAction>(&Form2::instance(), name); }
    // Unprinted vouchers 1..last of the network, two to a row.
    void addVouchers(const char *network, int last)
    {
        // Each row holds two vouchers: with last 5 the rows are (1,2), (3,4) and (5,0), the last
        // with a NULL second status, so exactly last vouchers are 'Unused'; with 20 there are ten
        // full rows.
        for (int n = 1; n <= last; n += 2)
            folder.exec(QStringLiteral("INSERT INTO LoadedPin (tnetwork, lstatus, counta, pstatus, counta1, pstatus1)"
                                       " VALUES (?, 'Latest', ?, 'Unused', ?, ?)"),
                        {QString::fromLatin1(network), n, n + 1 <= last ? n + 1 : 0,
                         n + 1 <= last ? QVariant(QStringLiteral("Unused")) : QVariant()});
    }
};

// Pins the window title, the menu bar titles with their trailing spaces, each menu's visible
// entries, and where the two count panels sit.
TEST_F(MainWindow, MenusReadAsDesigned)
{
    Form2 &main = Form2::instance();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Pelno Cardmill v3.2"));
    QStringList titles;
    for (QAction *title : main.menuBar()->actions())
        titles << title->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File    "), QStringLiteral("&Print Options    "),
                                   QStringLiteral("&Admin Options    "), QStringLiteral("&Help"), QStringLiteral("More")}));
    EXPECT_EQ(visibleItems(child<QMenu>(&main, "fl")),
              (QStringList{QStringLiteral("Import PIN File"), QStringLiteral("-"), QStringLiteral("Change Password"),
                           QStringLiteral("-"), QStringLiteral("List of Index"), QStringLiteral("-"),
                           QStringLiteral("Exit Application")}));
    EXPECT_EQ(visibleItems(child<QMenu>(&main, "pvc")),
              (QStringList{QStringLiteral("Airtel"), QStringLiteral("-"), QStringLiteral("9Mobile"), QStringLiteral("-"),
                           QStringLiteral("Glo"), QStringLiteral("-"), QStringLiteral("MTN"), QStringLiteral("-"),
                           QStringLiteral("Starcomms"), QStringLiteral("-"), QStringLiteral("Visafone")}));
    // The menu named rprnt must list exactly the same entries as pvc, so a change to one list has
    // to be made in both.
    EXPECT_EQ(visibleItems(child<QMenu>(&main, "rprnt")), visibleItems(child<QMenu>(&main, "pvc")));
    EXPECT_EQ(visibleItems(child<QMenu>(&main, "adm")),
              (QStringList{QStringLiteral("Setup"), QStringLiteral("Flush PINs"), QStringLiteral("Delete Staff")}));
    // Only the number of visible entries of the menu named mor is pinned, separators included.
    EXPECT_EQ(visibleItems(child<QMenu>(&main, "mor")).size(), 9);
    // The counts panel stands below the toolbar: printed on the left, unprinted right beside it.
    auto *unprinted = child<QWidget>(&main, "frmprinted");
    auto *printed = child<QWidget>(&main, "frmunprinted");
    // Both panels must start at y 33, and the panel held in printed must end at or before the
    // other one's left edge, so the two never overlap.
    EXPECT_EQ(unprinted->y(), 33);
    EXPECT_EQ(printed->y(), 33);
    EXPECT_LT(printed->x(), unprinted->x());
    EXPECT_LE(printed->x() + printed->width(), unprinted->x());
}

TEST_F(MainWindow, DesignationDecidesAdministrationAndPasswordChange)
{
    const struct {
        const char *desig;
        bool admin;
    } cases[] = {{"Admin", true}, {"ADMIN", true}, {"admin", true}, {"Admin ", false},
                 {"User", false}, {"", false},     {"Administrator", false}};
    Form2 &main = Form2::instance();
    main.show();
    for (const auto &c : cases) {
        app::CurrentUserName() = QStringLiteral("Tunde");
        app::CurrentUserDesig() = QString::fromLatin1(c.desig);
        // Cleared per case, so the message count checked below covers only this case.
        services.messages.clear();

        QString popped;
        notePopup(&popped);
        main.toolbarClick(5);
        // When no menu opened, the queued note runs only now, so popped is settled before the
        // check.
        QTest::qWait(0);
        EXPECT_EQ(popped, c.admin ? QStringLiteral("adm") : QString()) << c.desig;

        if (!c.admin) {
            // For non-administrators the password change opens a modal window whose name field
            // shows the signed-in user and cannot be edited; clicking gxbutton2 ends it so the
            // trigger can return.
            whenModal([](QWidget *staff) {
                auto *name = staff->findChild<QLineEdit *>(QStringLiteral("Text1"));
                EXPECT_EQ(name->text(), QStringLiteral("Tunde"));
                EXPECT_FALSE(name->isEnabled());
                QTest::mouseClick(staff->findChild<QWidget *>(QStringLiteral("gxbutton2")), Qt::LeftButton);
            });
        }
        action("cpw")->trigger();
        if (c.admin) {
            ASSERT_EQ(services.messages.shown.size(), 1);
            EXPECT_EQ(services.messages.last().text,
                      QStringLiteral("Operation Denied! Administrator's password cannot be changed."));
            EXPECT_EQ(services.messages.last().title, QStringLiteral("Admin Password"));
            // The refusal must stop before frmcopy1 is loaded.
            EXPECT_FALSE(frmcopy1::isLoaded());
        } else {
            EXPECT_TRUE(services.messages.shown.isEmpty()) << c.desig;
        }
    }
}

TEST_F(MainWindow, ToolbarButtonsPopTheirMenus)
{
    Form2 &main = Form2::instance();
    main.show();
    const struct {
        int index;
        const char *menu;
    } cases[] = {{1, "fl"}, {3, "prnt"}, {7, "hlp"}, {9, "mor"}, {2, ""}, {4, ""}, {14, ""}, {15, ""}};
    for (const auto &c : cases) {
        QString popped;
        notePopup(&popped);
        main.toolbarClick(c.index);
        QTest::qWait(0);
        EXPECT_EQ(popped, QString::fromLatin1(c.menu)) << c.index;
    }
    EXPECT_TRUE(services.messages.shown.isEmpty());
    // A real click on the toolbar's button reaches the same dispatch.
    QString popped;
    notePopup(&popped);
    // Button1 must pop the same menu as toolbar index 1.
    QTest::mouseClick(child(&main, "Button1"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(popped, QStringLiteral("fl"));
}

TEST_F(MainWindow, LockClearsTheOperatorAndDisablesAdministrationForGood)
{
    Form2 &main = Form2::instance();
    main.show();
    app::CurrentUserName() = QStringLiteral("PELNO");
    app::CurrentUserDesig() = QStringLiteral("User");
    // These checks run while sign-in is on screen, so they prove the locked session's name and
    // designation are cleared before sign-in, not after it.
    whenModal([](QWidget *signIn) {
        EXPECT_EQ(signIn->windowTitle(), QStringLiteral("Log in :: Pelno Cardmill"));
        EXPECT_TRUE(app::CurrentUserName().isEmpty());
        EXPECT_TRUE(app::CurrentUserDesig().isEmpty());
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TUser")), QStringLiteral("Ve-Rusk"));
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), QStringLiteral("verusk2026"));
        QTest::keyClick(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), Qt::Key_Return);
    });
    // Index 11 locks; the call returns only once the sign-in above has been answered, after which
    // the new account is an administrator yet the admin menu stays disabled.
    main.toolbarClick(11);
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("Ve-Rusk"));
    EXPECT_EQ(app::CurrentUserDesig(), QStringLiteral("Admin"));
    EXPECT_FALSE(child<QMenu>(&main, "adm")->menuAction()->isEnabled());
    EXPECT_FALSE(Form2::state().admEnabled);

    // A fresh main window of the same run keeps the menu disabled.
    testing_support::unloadNow<Form2>();
    // unloadNow destroys the window and instance() builds a new one, so the disabled menu here has
    // to come from Form2::state(), which outlives the old widgets.
    EXPECT_FALSE(child<QMenu>(&Form2::instance(), "adm")->menuAction()->isEnabled());
}

TEST_F(MainWindow, ShutdownAndCloseAskFirst)
{
    Form2 &main = Form2::instance();
    main.show();
    app::CurrentUserName() = QStringLiteral("PELNO");
    const struct {
        std::function<void()> request;
        const char *question;
        const char *title;
    } ways[] = {
        {[&] { action("sapp")->trigger(); }, "Are you sure you want to exit the system?", "Exit"},
        {[&] { main.toolbarClick(13); }, "Are you sure you want to exit the system?", "Exit"},
        {[&] { main.close(); }, "Are you sure you want to terminate the Application?", "Pelno Software"},
    };
    // Each way is asked twice: No must leave the process running, the window shown and the user in
    // place; Yes must end the process.
    for (const auto &way : ways) {
        services.messages.clear();
        // Reset per way, otherwise the Yes of the previous way would leave ended true and the No
        // check would pass for the wrong reason.
        services.process.ended = false;
        services.messages.answerNext(svc::Answer::No);
        way.request();
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, QString::fromLatin1(way.question));
        EXPECT_EQ(services.messages.last().title, QString::fromLatin1(way.title));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Question);
        EXPECT_FALSE(services.process.ended);
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(app::CurrentUserName(), QStringLiteral("PELNO"));

        services.messages.answerNext(svc::Answer::Yes);
        way.request();
        EXPECT_TRUE(services.process.ended) << way.question;
    }
}

// A recount happens only when a working window (about, company settings, sign-in after a lock)
// closes, not when a message box closes or the window is merely reactivated.
TEST_F(MainWindow, RecountsWhenAWorkingWindowClosesNotAfterAMessage)
{
    Form2 &main = Form2::instance();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(0); // the first activation
    // Each count label follows one network's unprinted vouchers: Label2 the first network seeded
    // below, Label12 the second, Label10 the third.
    EXPECT_EQ(text(&main, "Label2"), QStringLiteral("0"));

    // A message box over the main window does not recount.
    addVouchers("MTN", 20);
    app::CurrentUserDesig() = QStringLiteral("Admin");
    // As an administrator this shows only the refusal through the fake service, which opens no
    // real window; the real box below is what exercises reactivation.
    action("cpw")->trigger();
    ASSERT_EQ(services.messages.shown.size(), 1);
    // Queued before the blocking call: it waits for the real box to become the active modal widget
    // and accepts it, so QMessageBox::information returns.
    QTimer::singleShot(0, [] {
        (void)QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; },
                              testing_support::kPatience);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    QMessageBox::information(&main, QStringLiteral("Pelno Cardmill"), QStringLiteral("A real message"));
    QTest::qWait(0);
    EXPECT_EQ(text(&main, "Label2"), QStringLiteral("0"));
    // Nor does a switch to another window and back.
    QWidget other;
    other.show();
    // Switching to another window and back gives the main window a fresh activation with no
    // working window closing.
    QApplication::setActiveWindow(&other);
    QTest::qWait(0);
    QApplication::setActiveWindow(&main);
    QTest::qWait(0);
    EXPECT_EQ(text(&main, "Label2"), QStringLiteral("0"));

    // The about box closing does.
    whenModal([](QWidget *about) {
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Pelno Software"));
        QTest::mouseClick(about->findChild<QWidget *>(QStringLiteral("gxbutton2")), Qt::LeftButton);
    });
    action("abt")->trigger();
    // The 20 vouchers seeded before the message box appear only now, once the about box has
    // closed.
    EXPECT_EQ(text(&main, "Label2"), QStringLiteral("20"));

    // So do the company settings and the sign-in after a lock.
    addVouchers("GLO", 8);
    whenModal([](QWidget *company) {
        QTest::mouseClick(company->findChild<QWidget *>(QStringLiteral("gxbutton2")), Qt::LeftButton);
    });
    action("cdet")->trigger();
    EXPECT_EQ(text(&main, "Label12"), QStringLiteral("8"));
    addVouchers("AIRTEL", 4);
    whenModal([](QWidget *signIn) {
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TUser")), QStringLiteral("PELNO"));
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), QStringLiteral("pelno2026"));
        QTest::keyClick(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), Qt::Key_Return);
    });
    action("lcapp")->trigger();
    EXPECT_EQ(text(&main, "Label10"), QStringLiteral("4"));
}

namespace {
// Shows each message as a real modal box that a timer answers, as an
// operator would, so that the main window loses and regains the focus.
class ModalMessages : public svc::MessageService {
public:
    // Counts each call and shows a real modal box over the active window, accepted by a queued
    // timer once it is up; icon and buttons are ignored and the answer is always Ok.
    svc::Answer show(const QString &text, svc::Icon, svc::Buttons, const QString &title) override
    {
        ++count;
        QTimer::singleShot(0, [] {
            (void)QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; },
                                  testing_support::kPatience);
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        QMessageBox::information(QApplication::activeWindow(), title, text);
        return svc::Answer::Ok;
    }
    int count = 0;
};
} // namespace

TEST_F(MainWindow, UnreachableDatabaseGivesOneRoundOfMessages)
{
    addVouchers("MTN", 6);
    Form2 &main = Form2::instance();
    // Called directly so the labels read 6 while the database is still present, proving the zeros
    // below come from the removed file.
    main.Form_Activate();
    ASSERT_EQ(text(&main, "Label2"), QStringLiteral("6"));
    QFile::remove(folder.file(app::kDatabaseFile));
    ModalMessages messages;
    // The service is swapped for every caller and must be restored to the fixture's fake before
    // this local object goes out of scope.
    svc::setMessages(&messages);
    main.show();
    // Twelve messages, as many as the count labels checked at the end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.count >= 12; }, testing_support::kPatience));
    // No further round follows the answered messages: a round starts from a
    // zero timer, and every one that the last answer set off has run.
    ASSERT_TRUE(testing_support::runTimersDueWithin(0));
    EXPECT_EQ(messages.count, 12);
    svc::setMessages(&services.messages);
    // With the fixture's service back in place, anything shown later no longer reaches this
    // counter.
    EXPECT_EQ(messages.count, 12);
    for (const char *label : {"Label2", "Label25", "Label10", "Label17", "Label8", "Label19", "Label12", "Label15",
                              "Label6", "Label21", "Label4", "Label23"})
        EXPECT_EQ(text(&main, label), QStringLiteral("0")) << label;
}

TEST_F(MainWindow, ShellItemsOpenAddressesAndMessages)
{
    Form2 &main = Form2::instance();
    main.show();
    QMenu *download = child<QMenu>(&main, "dpgp");
    QTimer::singleShot(0, [download] {
        (void)QTest::qWaitFor([download] { return download->isVisible(); }, testing_support::kPatience);
        download->close();
    });
    // exec blocks until the timer above closes the menu; merely opening it records one address,
    // without any entry being chosen.
    download->exec(main.mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(services.shell.opened.size(), 1);
    const QString combined = services.shell.opened.at(0);
    action("pgtt")->trigger();
    action("pgpcomb")->trigger();
    action("pgpsf")->trigger();
    action("pbp")->trigger();
    ASSERT_EQ(services.shell.opened.size(), 5);
    EXPECT_NE(services.shell.opened.at(1), combined);
    EXPECT_EQ(services.shell.opened.at(2), combined);
    // Five addresses with four distinct values leave exactly one repeat, entries 0 and 2, so the
    // entries opened by pgtt, pgpsf and pbp differ from each other and from the combined one.
    EXPECT_EQ(QSet<QString>(services.shell.opened.begin(), services.shell.opened.end()).size(), 4);

    action("uman")->trigger();
    EXPECT_EQ(services.shell.opened.last(), folder.file(QStringLiteral("RechargeCardPrintingManual.pdf")));
    // The manual opens in a normal window, the addresses maximised.
    EXPECT_EQ(services.shell.openedNormal, QStringList{folder.file(QStringLiteral("RechargeCardPrintingManual.pdf"))});

    action("bcasr")->trigger();
    action("cust")->trigger();
    // bcasr shows two messages titled "Make Profits" and cust one titled "Customized Software".
    ASSERT_EQ(services.messages.shown.size(), 3);
    EXPECT_EQ(services.messages.shown.at(0).title, QStringLiteral("Make Profits"));
    EXPECT_EQ(services.messages.shown.at(1).title, QStringLiteral("Make Profits"));
    EXPECT_EQ(services.messages.shown.at(2).title, QStringLiteral("Customized Software"));
    for (const auto &m : services.messages.shown)
        EXPECT_EQ(m.icon, svc::Icon::Information);
}

// A load made in a loading window that "&Refresh" left modeless, closed with
// "&Done": the counts follow, as they do after the modal window.
TEST_F(MainWindow, RecountsWhenALoadingWindowClosesModalOrNot)
{
    Form2 &main = Form2::instance();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(0);
    app::CurrentUserName() = QStringLiteral("PELNO");
    const QString pins = folder.file(QStringLiteral("pins.txt"));
    {
        QByteArray lines;
        // Twenty comma-separated lines with CRLF endings, the first two fields rising by one per
        // line, so the load below is expected to report 20 units.
        for (int i = 1; i <= 20; ++i)
            lines += QByteArray::number(7000000000000000LL + i) + "," + QByteArray::number(100000000000LL + i)
                     + ",0000100\r\n";
        testing_support::writeBytes(pins, lines);
    }
    // In the modal window: "&Refresh" at once, which leaves it modeless.
    whenModal([](QWidget *loading) {
        QTest::mouseClick(loading->findChild<QWidget *>(QStringLiteral("gxbutton3")), Qt::LeftButton);
    });
    action("imp")->trigger();
    ASSERT_TRUE(frmcreate::isLoaded());
    frmcreate &loading = frmcreate::instance();
    ASSERT_TRUE(loading.isVisible());
    // After "&Refresh" the window stays loaded and visible but is no longer modal, which is why
    // the trigger has already returned.
    ASSERT_FALSE(loading.isModal());
    EXPECT_EQ(text(&main, "Label10"), QStringLiteral("0"));

    // A load there, the report, then "&Done".
    loading.findChild<QTimer *>(QStringLiteral("Timer1"))->setInterval(1);
    // Queued as the answer of the next file dialog, which the click on gxbutton2 opens.
    services.dialogs.files.enqueue(pins);
    QTest::mouseClick(loading.findChild<QWidget *>(QStringLiteral("gxbutton2")), Qt::LeftButton);
    auto *air = loading.findChild<QWidget *>(QStringLiteral("OptAir"));
    // Clicked 7 pixels in from the left edge at mid-height rather than at the widget's centre.
    QTest::mouseClick(air, Qt::LeftButton, {}, QPoint(7, air->height() / 2));
    QTest::keyClicks(loading.findChild<QLineEdit *>(QStringLiteral("Text2")), QStringLiteral("A20"));
    QTest::mouseClick(loading.findChild<QWidget *>(QStringLiteral("gxbutton1")), Qt::LeftButton);
    // The report confirming all 20 units arrives as a fake message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.messages.texts().join(QLatin1Char('|')).contains(
                                              QStringLiteral("Units Loaded: 20")); }));
    EXPECT_EQ(text(&main, "Label10"), QStringLiteral("0")); // nothing closed yet
    QTest::mouseClick(loading.findChild<QWidget *>(QStringLiteral("gxbutton")), Qt::LeftButton);
    EXPECT_FALSE(frmcreate::isLoaded());
    // The window unloads at once on "&Done" but the recount may come later, hence the wait rather
    // than an immediate check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(&main, "Label10") == QStringLiteral("20"); },
                                 testing_support::kPatience))
        << text(&main, "Label10").toStdString();
}

TEST_F(MainWindow, DestroyingTheMainWindowEndsTheProcess)
{
    Form2::instance().show();
    EXPECT_FALSE(services.process.ended);
    testing_support::unloadNow<Form2>();
    // Destroying the main window must end the process through the fake service, with exit code 0.
    EXPECT_TRUE(services.process.ended);
    EXPECT_EQ(services.process.exitCode, 0);
}

TEST_F(MainWindow, SignInIsOwnedByTheMainWindowAndStaysOffTheTaskbar)
{
    Form2 &main = Form2::instance();
    main.show();
    bool owned = false;
    bool offTaskbar = false;
    whenModal([&](QWidget *signIn) {
        // Captured while the sign-in window still exists and checked after the trigger returns.
        owned = signIn->windowHandle()->transientParent() == main.windowHandle();
        offTaskbar = win::isKeptOffTaskbar(signIn);
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TUser")), QStringLiteral("PELNO"));
        QTest::keyClicks(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), QStringLiteral("pelno2026"));
        QTest::keyClick(signIn->findChild<QLineEdit *>(QStringLiteral("TPass")), Qt::Key_Return);
    });
    action("lcapp")->trigger();
    EXPECT_TRUE(owned);
    EXPECT_TRUE(offTaskbar);
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("PELNO"));
}
