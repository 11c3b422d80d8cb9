#include "ShellFixture.h"

#include <QDir>
#include <QFile>

TEST_F(ShellTest, AboutBoxStartsSystemInformationOrSaysItCannot)
{
    const QString first = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO/PATH");
    const QString second = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location/MSINFO");
    const QString toolFolder = folder.file(QStringLiteral("msinfo"));
    QDir().mkpath(toolFolder);
    QFile tool(toolFolder + QStringLiteral("/MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    const QString elsewhere = folder.file(QStringLiteral("nothing-here"));

    const struct {
        QString firstValue;
        QString secondValue;
        bool startWorks;
        QString started; // empty: the failure message
    } cases[] = {
        {QStringLiteral("/opt/tools/msinfo32"), QString(), true, QStringLiteral("/opt/tools/msinfo32")},
        {QStringLiteral("/opt/tools/msinfo32"), toolFolder, false, QString()}, // the second key is not tried
        {QString(), toolFolder, true, toolFolder + QStringLiteral("/MSINFO32.EXE")},
        {QString(), elsewhere, true, QString()},
        {QString(), QString(), true, QString()},
    };
    splash &about = splash::instance();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Pelno Software"));
    for (const auto &c : cases) {
        services.registry.values.clear();
        if (!c.firstValue.isEmpty())
            services.registry.values.insert(first, c.firstValue);
        if (!c.secondValue.isEmpty())
            services.registry.values.insert(second, c.secondValue);
        services.shell.started.clear();
        services.shell.startResult = c.startWorks;
        services.messages.clear();
        click(&about, "gxbutton1");
        if (c.started.isEmpty() || !c.startWorks) {
            EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
            EXPECT_EQ(services.messages.last().icon, svc::Icon::None);
            EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Cardmill"));
        } else {
            EXPECT_TRUE(services.messages.shown.isEmpty());
            EXPECT_EQ(services.shell.started, QStringList{c.started});
        }
        EXPECT_TRUE(splash::isLoaded());
    }
    EXPECT_FALSE(child(&about, "Label9")->isVisibleTo(&about));
    click(&about, "gxbutton2");
    EXPECT_FALSE(splash::isLoaded());
}
