// The hidden menu window as the loading windows use it: its client size in
// twips, its load handler and its clock.
#include "TestSupport.h"
#include "frmmenu.h"

#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Frmmenu : public ::testing::Test {
protected:
    ~Frmmenu() override { frmmenu::dropInstance(); }
    testing_support::FakeServices services;
};

TEST_F(Frmmenu, LoadsHiddenWithItsDesignedClientSize)
{
    frmmenu::state().LoggedOut = true;
    ASSERT_FALSE(frmmenu::isLoaded());
    frmmenu &menu = frmmenu::instance();
    EXPECT_TRUE(frmmenu::isLoaded());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.ScaleWidth(), 19110);
    EXPECT_EQ(menu.ScaleHeight(), 9480);
    EXPECT_FALSE(frmmenu::state().LoggedOut);
    EXPECT_EQ(menu.findChild<QLabel *>(QStringLiteral("Label7"))->text(),
              QLocale().toString(QDate(2026, 12, 12), QLocale::LongFormat));
    EXPECT_EQ(&frmmenu::instance(), &menu); // one default instance
}

TEST_F(Frmmenu, ClockShowsTheTimeEveryTenthOfASecondUnseen)
{
    frmmenu &menu = frmmenu::instance();
    QTimer *clock = menu.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100);
    QLabel *time = menu.findChild<QLabel *>(QStringLiteral("Label5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !time->text().isEmpty(); }, 2000));
    EXPECT_EQ(time->text(), QStringLiteral("2:05:09 PM"));
    services.clock.current = services.clock.current.addSecs(3600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return time->text() == QStringLiteral("3:05:09 PM"); }, 2000));
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
