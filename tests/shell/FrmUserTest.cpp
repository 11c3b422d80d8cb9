/*
 * Tests the user list window (the FrmUser singleton): which tblusers rows it lists and how their
 * cells are laid out, its refusals to delete, and the delete flow started from the main window's
 * delU action. The UserList fixture reads the tree widget named lv and clicks rows at their
 * on-screen positions, so clicks go through the widget's own handling. The fixture's database
 * starts with two tblusers rows, only one of which is listed.
 */
#include "ShellFixture.h"

#include <QAction>
#include <QTreeWidget>

class UserList : public ShellTest {
protected:
    QTreeWidget *list() { return child<QTreeWidget>(&FrmUser::instance(), "lv"); }
    // Joins columns 1 to 3 of each row with "|"; columns 0 and 4, which the list hides, are left
    // out.
    QStringList rows()
    {
        QStringList out;
        QTreeWidget *lv = list();
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 1; c <= 3; ++c)
                cells << lv->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Clicks the centre of the row's rectangle on the viewport, as an operator would; the row must
    // exist.
    void clickRow(int row)
    {
        QTreeWidget *lv = list();
        const QRect rect = lv->visualItemRect(lv->topLevelItem(row));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(UserList, ListsAccountsButTheBuiltInOne)
{
    folder.exec(QStringLiteral("INSERT INTO tblusers (username, pasword, desig) VALUES ('VE-RUSK', 'x', 'User')"));
    folder.exec(QStringLiteral("INSERT INTO tblusers (pasword, desig) VALUES ('nameless', 'User')"));
    folder.exec(QStringLiteral("INSERT INTO tblusers (surname, username, pasword, desig) VALUES ('Ade', 'Tunde', 'p1', 'User')"));
    folder.exec(QStringLiteral("INSERT INTO tblusers (surname, othernames, username, pasword, desig)"
                               " VALUES ('Okafor', 'Chidi', 'chidi', 'p2', 'Admin')"));
    // Fields of a row fill the columns from the left, skipping empty ones: with no surname the
    // username lands in column 1, with surname only in column 2, with surname and other names in
    // column 3. Neither the VE-RUSK row nor the row without a username is listed.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("PELNO|pelno2026|User"), QStringLiteral("Ade|Tunde|p1"),
                                   QStringLiteral("Okafor|Chidi|chidi")}));
    QTreeWidget *lv = list();
    EXPECT_TRUE(lv->isColumnHidden(0));
    EXPECT_FALSE(lv->isColumnHidden(3));
    EXPECT_TRUE(lv->isColumnHidden(4));
    EXPECT_EQ(lv->headerItem()->text(1), QStringLiteral("Username"));
    EXPECT_EQ(lv->headerItem()->text(3), QStringLiteral("Designation"));
    // The user name's cell carries the picture, wherever it lands.
    EXPECT_FALSE(lv->topLevelItem(0)->icon(1).isNull());
    EXPECT_TRUE(lv->topLevelItem(1)->icon(1).isNull());
    EXPECT_FALSE(lv->topLevelItem(1)->icon(2).isNull());
    EXPECT_FALSE(lv->topLevelItem(2)->icon(3).isNull());
    // The hidden column 0 holds the row's id from tblusers.
    EXPECT_EQ(lv->topLevelItem(0)->text(0), folder.scalar(QStringLiteral("select id from tblusers where username='PELNO'")).toString());
}

TEST_F(UserList, DeleteRefusals)
{
    FrmUser &window = FrmUser::instance();
    window.show();
    QApplication::setActiveWindow(&window);
    click(&window, "gxbutton1");
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, QStringLiteral(" No user selected! Select user to delete."));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Delete User"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
    // After the refusal the focus goes back to the list.
    EXPECT_TRUE(list()->hasFocus());

    // One account listed: refused even once clicked.
    clickRow(0);
    // Clicking a row puts its user name in Label1.
    EXPECT_EQ(text(&window, "Label1"), QStringLiteral("PELNO"));
    click(&window, "gxbutton1");
    EXPECT_EQ(services.messages.last().text,
              QStringLiteral("Application cannot delete user! Atleast on user must be available."));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Cardmill"));
    // Both of the fixture's rows survive, the listed one and the one the list never shows.
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from tblusers")).toInt(), 2);
}

TEST_F(UserList, ClickOnAnEmptyListDoesNothing)
{
    // With this row gone the list is empty, since the remaining row is not listed.
    folder.exec(QStringLiteral("DELETE FROM tblusers WHERE username='PELNO'"));
    FrmUser &window = FrmUser::instance();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Called directly as well, so a click handler that runs with no row is covered too.
    window.lv_Click();
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_TRUE(text(&window, "Label2").isEmpty());
}

TEST_F(UserList, DeleteAsksThenReopensAFreshListFromTheMainWindow)
{
    folder.exec(QStringLiteral("INSERT INTO tblusers (username, pasword, desig) VALUES ('Tunde', 'p1', 'User')"));
    app::CurrentUserName() = QStringLiteral("Tunde");
    Form2 &main = Form2::instance();
    int opened = 0;
    QStringList firstBanner;
    // Runs once for each opening of the list: the first opening says No, then Yes, and re-arms
    // itself for the list reopened by the delete; the second checks the fresh list and closes it.
    std::function<void(QWidget *)> step = [&](QWidget *window) {
        ++opened;
        auto *lv = window->findChild<QTreeWidget *>(QStringLiteral("lv"));
        if (opened == 1) {
            // The fixture's listed account plus the operator inserted above.
            EXPECT_EQ(lv->topLevelItemCount(), 2);
            // No: nothing happens.
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(1)).center());
            services.messages.answerNext(svc::Answer::No);
            QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("gxbutton1")), Qt::LeftButton);
            // Still the fixture's two rows plus the operator's, so No deleted nothing.
            EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from tblusers")).toInt(), 3);
            // Yes deletes the signed-in operator's own row and reopens the list.
            firstBanner << window->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            // Armed before the click, because the list reopens during it; with no answer queued,
            // the fake's default lets the delete go ahead, as the final counts show.
            whenModal(step);
            QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("gxbutton1")), Qt::LeftButton);
        } else {
            EXPECT_EQ(lv->topLevelItemCount(), 1);
            EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("Label1"))->text().isEmpty());
            EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("Label2"))->text().isEmpty());
            QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("gxbutton2")), Qt::LeftButton);
        }
    };
    whenModal(step);
    child<QAction>(&main, "delU")->trigger();
    EXPECT_EQ(opened, 2);
    // The banner shows the selected name upper-cased.
    EXPECT_EQ(firstBanner, QStringList{QStringLiteral("TUNDE")});
    EXPECT_EQ(services.messages.texts(),
              (QStringList{QStringLiteral("Are you sure you want to delete user: TUNDE from the system?"),
                           QStringLiteral("Are you sure you want to delete user: TUNDE from the system?"),
                           QStringLiteral("User successfully deleted.")}));
    EXPECT_EQ(services.messages.shown.at(0).title, QStringLiteral("Deletge User"));
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from tblusers where username='Tunde'")).toInt(), 0);
    // Deleting the signed-in operator's own row leaves the current user name as it was.
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("Tunde"));
    EXPECT_FALSE(FrmUser::isLoaded());
}
