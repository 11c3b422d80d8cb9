// The menu window opens the shell's and the loading part's windows through
// the links the shell makes at start-up.
#include "Form2.h"
#include "LegacyLinks.h"
#include "LegacyWindows.h"
#include "TestSupport.h"
#include "frmcreate.h"
#include "frmfieldutilities.h"
#include "frmmenu.h"
#include "splash.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Notes the next modal window's name and closes it with its button.
void closeNextModal(QString *name, const char *button)
{
    // The zero-delay timer runs only once events are processed. The modal window's loop does that
    // while the menu call below is still inside it, and the lambda then finds that window as the
    // active modal widget.
    QTimer::singleShot(0, [name, button] {
        QWidget *modal = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, testing_support::kPatience));
        *name = modal->objectName();
        QWidget *close = modal->findChild<QWidget *>(QString::fromLatin1(button));
        ASSERT_NE(close, nullptr) << button;
        QTest::mouseClick(close, Qt::LeftButton);
    });
}

TEST(LegacyLinks, MenuWindowOpensTheOtherPartsWindows)
{
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    // The links have to exist before any menu call below, since the menu reaches the other parts'
    // windows only through them.
    shell::linkLegacyWindows();
    frmmenu &menu = frmmenu::instance();

    QString opened;
    closeNextModal(&opened, "gxbutton2");
    // Each window is reached from a different menu entry: the jlev menu item, button number 13 and
    // the slev menu item. Each one is closed by its own button name.
    menu.mnu_ButtonMenuClick(S("jlev"));
    EXPECT_EQ(opened, S("frmfieldutilities"));

    closeNextModal(&opened, "gxbutton2");
    menu.mnu_ButtonClick(13);
    EXPECT_EQ(opened, S("splash"));

    closeNextModal(&opened, "gxbutton");
    menu.mnu_ButtonMenuClick(S("slev"));
    EXPECT_EQ(opened, S("frmcreate"));

    // Opening those three windows neither sets a main window nor loads Form2.
    EXPECT_EQ(legacy::otherWindows().mainWindow(), nullptr);
    EXPECT_FALSE(Form2::isLoaded());

    // Unloads the menu and clears the links, so later tests start without them.
    testing_support::unloadNow<frmmenu>();
    legacy::otherWindows() = {};
}

} // namespace
