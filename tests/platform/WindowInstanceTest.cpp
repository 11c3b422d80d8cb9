#include "TestSupport.h"
#include "WindowInstance.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A window with one design value: its box reads "design" when made.
class Probe : public QDialog, public win::DefaultInstance<Probe> {
public:
    Probe() : box(new QLineEdit(QStringLiteral("design"), this)) { ++made; }

    QLineEdit *box;
    static inline int made = 0;
};

void destroyUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DefaultInstance : public ::testing::Test {
protected:
    void SetUp() override { Probe::made = 0; }
    void TearDown() override { testing_support::unloadNow<Probe>(); }
};

TEST_F(DefaultInstance, IsMadeOnFirstTouchOnly)
{
    EXPECT_FALSE(Probe::isLoaded());
    EXPECT_EQ(Probe::made, 0);
    Probe &first = Probe::instance();
    Probe &second = Probe::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Probe::made, 1);
    EXPECT_TRUE(Probe::isLoaded());
}

TEST_F(DefaultInstance, UnloadHidesForgetsAndDestroysItOnceBackInTheEventLoop)
{
    QPointer<Probe> old = &Probe::instance();
    old->show();
    old->box->setText(QStringLiteral("typed"));

    Probe::unload();
    EXPECT_FALSE(Probe::isLoaded());
    ASSERT_FALSE(old.isNull()); // still there for the code that unloaded it
    EXPECT_FALSE(old->isVisible());
    destroyUnloaded();
    EXPECT_TRUE(old.isNull());

    // The next touch makes a fresh window with its design values.
    Probe &fresh = Probe::instance();
    EXPECT_EQ(Probe::made, 2);
    EXPECT_EQ(fresh.box->text(), QStringLiteral("design"));
    EXPECT_TRUE(Probe::isLoaded());
    Probe::unload();
    Probe::unload(); // a second unload has nothing left to do
    EXPECT_FALSE(Probe::isLoaded());
}

TEST_F(DefaultInstance, AWindowUnloadingItselfEndsItsModalRunAndOutlivesIt)
{
    Probe &window = Probe::instance();
    QPointer<Probe> guard = &window;
    bool aliveAfterUnload = false;
    QTimer::singleShot(0, &window, [&] {
        Probe::unload();
        aliveAfterUnload = !guard.isNull() && !Probe::isLoaded();
    });
    window.exec();
    EXPECT_TRUE(aliveAfterUnload);
    EXPECT_FALSE(Probe::isLoaded());
    destroyUnloaded();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(DefaultInstance, UnloadingAnUnloadedWindowLeavesTheNewDefaultInstance)
{
    // A window that unloads itself by pointer (its base class does not know
    // its class) touches only itself, even when a new default instance
    // exists by then.
    Probe *old = &Probe::instance();
    win::unload(old);
    Probe &fresh = Probe::instance();
    fresh.show();
    win::unload(old);
    EXPECT_TRUE(Probe::isLoaded());
    EXPECT_EQ(&Probe::instance(), &fresh);
    EXPECT_TRUE(fresh.isVisible());
    destroyUnloaded();
    EXPECT_EQ(&Probe::instance(), &fresh);
    EXPECT_EQ(Probe::made, 2);
}

} // namespace
