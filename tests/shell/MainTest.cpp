// The start procedure's order: connection, single instance, skin, start-up
// screen.
#include "Module1.h"
#include "ShellFixture.h"
#include "SingleInstance.h"

#include <QFile>

using namespace testing_support;

namespace {

void writeSkin(const QString &folder)
{
    QFile skin(folder + QStringLiteral("/Os7.cjstyles"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    skin.write("QMenuBar { background: #202830; }\n");
}

} // namespace

TEST_F(ShellTest, MainShowsTheStartUpScreenWhenAllIsInPlace)
{
    FakeServices services;
    TempAppFolder folder;
    writeSkin(folder.path());
    ASSERT_TRUE(shell::Main());
    EXPECT_TRUE(services.messages.shown.isEmpty());
    ASSERT_TRUE(splashh::isLoaded());
    EXPECT_TRUE(splashh::instance().isVisible());
    EXPECT_TRUE(app::AppConnection()->isOpen());
}

TEST_F(ShellTest, MainRefusesASecondInstanceAfterOpeningTheDatabase)
{
    FakeServices services;
    TempAppFolder folder;
    writeSkin(folder.path());
    app::SingleInstance first(folder.path());
    ASSERT_FALSE(first.anotherIsRunning());

    EXPECT_FALSE(shell::Main());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, QStringLiteral("Pelno Cardmill Application is already running"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Software"));
    EXPECT_FALSE(splashh::isLoaded());
    // The database was opened before the test for another instance.
    EXPECT_TRUE(app::AppConnection()->isOpen());
}

TEST_F(ShellTest, MainWithoutTheDatabaseShowsTheConnectionMessageEvenBesideAnotherInstance)
{
    FakeServices services;
    TempAppFolder folder;
    writeSkin(folder.path());
    app::SingleInstance first(folder.path());
    ASSERT_FALSE(first.anotherIsRunning());
    app::AppConnection().reset();
    ASSERT_TRUE(QFile::remove(app::databasePath()));

    EXPECT_FALSE(shell::Main());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(services.messages.last().text.startsWith(QStringLiteral("Startup exception!\r\n")));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Connection"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_FALSE(QFile::exists(app::databasePath()));
    EXPECT_FALSE(splashh::isLoaded());
}

TEST_F(ShellTest, MainEndsWithTheConnectionMessageWhenTheSkinCannotBeLoaded)
{
    FakeServices services;
    TempAppFolder folder; // no skin file
    EXPECT_FALSE(shell::Main());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(services.messages.last().text.startsWith(QStringLiteral("Startup exception!\r\n")));
    EXPECT_TRUE(services.messages.last().text.contains(QStringLiteral("Os7.cjstyles")));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Connection"));
    EXPECT_FALSE(splashh::isLoaded());
}
