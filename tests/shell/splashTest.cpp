/*
 * Tests the about box, splash: its system-information button, GetKeyValue's reading of registry
 * values by type, and the hidden credit label and idle timer. The fixture's fake registry maps
 * "key/value name" to typed values. The fake shell records what is started or opened, and the fake
 * message service records each message. Each case sets the registry, clicks, and compares those
 * records. StartSysInfo starts the path under the first key and falls back to the tool folder
 * under the second.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

using testing_support::FakeRegistry;

TEST_F(ShellTest, AboutBoxStartsSystemInformationOrSaysItCannot)
{
    // The part after the slash is the value name, as the fake registry keys its values.
    const QString first = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO/PATH");
    const QString second = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location/MSINFO");
    const QString toolFolder = folder.file(QStringLiteral("msinfo"));
    QDir().mkpath(toolFolder);
    QFile tool(toolFolder + QStringLiteral("/MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    const QString elsewhere = folder.file(QStringLiteral("nothing-here"));

    // A found first key is started as it is, even when the start fails and the second key would
    // work; the second key gives the tool folder plus /MSINFO32.EXE only when that file is there;
    // otherwise the failure message shows.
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
            services.registry.values.insert(first, FakeRegistry::text(c.firstValue));
        if (!c.secondValue.isEmpty())
            services.registry.values.insert(second, FakeRegistry::text(c.secondValue));
        services.shell.started.clear();
        services.shell.startResult = c.startWorks;
        services.messages.clear();
        click(&about, "gxbutton1");
        // The message is expected whenever no start is expected or the start is set to fail; the
        // started list is then not checked.
        if (c.started.isEmpty() || !c.startWorks) {
            EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
            EXPECT_EQ(services.messages.last().icon, svc::Icon::None);
            EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Cardmill"));
        } else {
            EXPECT_TRUE(services.messages.shown.isEmpty());
            EXPECT_EQ(services.shell.started, QStringList{c.started});
        }
        // The box stays loaded whatever happens.
        EXPECT_TRUE(splash::isLoaded());
    }
    EXPECT_FALSE(child(&about, "Label9")->isVisibleTo(&about));
    click(&about, "gxbutton2");
    EXPECT_FALSE(splash::isLoaded());
}

// Registry values of every type, read as the about box reads them.
TEST_F(ShellTest, AboutBoxReadsRegistryValuesByTheirType)
{
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Test");
    const auto value = [](int type, const QByteArray &bytes) { return svc::RegistryValue{type, bytes}; };
    // A missing value still clears keyVal and returns false; text stops at its first zero byte,
    // and one zero byte gives an empty but found value; expandable text and binary count as found
    // but leave keyVal alone.
    const struct {
        const char *name;
        std::optional<svc::RegistryValue> stored;
        bool found;
        QString keyVal; // with "before" on entry
    } cases[] = {
        {"missing", std::nullopt, false, QString()},
        {"textWithZero", value(svc::RegistryValue::Text, QByteArray("C:\\Tools\0", 9)), true,
         QStringLiteral("C:\\Tools")},
        {"textWithoutZero", value(svc::RegistryValue::Text, "C:\\Tools"), true, QStringLiteral("C:\\Tools")},
        {"emptyText", value(svc::RegistryValue::Text, QByteArray(1, '\0')), true, QString()},
        {"expandableText", value(svc::RegistryValue::ExpandableText, QByteArray("%SystemRoot%\0", 13)), true,
         QStringLiteral("before")},
        {"binary", value(svc::RegistryValue::Binary, "\x01\x02"), true, QStringLiteral("before")},
        {"doubleWord", value(svc::RegistryValue::DoubleWord, "\x44\x33\x22\x11"), true, QStringLiteral("&h11223344")},
        // The last byte zero is cut as a text's terminator would be.
        {"doubleWordHighZero", value(svc::RegistryValue::DoubleWord, QByteArray("\x0C\x01\x00\x00", 4)), true,
         QStringLiteral("&h00010C")},
        {"doubleWordSmall", value(svc::RegistryValue::DoubleWord, QByteArray("\xAB\x00\x00\x00", 4)), true,
         QStringLiteral("&h0000AB")},
        {"fitsTheBuffer", value(svc::RegistryValue::Text, QByteArray(1023, 'x') + QByteArray(1, '\0')), true,
         QString(1023, QLatin1Char('x'))},
        {"tooLong", value(svc::RegistryValue::Text, QByteArray(1024, 'x') + QByteArray(1, '\0')), false, QString()},
    };
    // Double words are read little-endian and printed from the last byte down after one trailing
    // zero byte is cut: 44 33 22 11 gives &h11223344, while AB 00 00 00 loses one zero and gives
    // &h0000AB. The limit is 1024 bytes with the terminator, so 1023 letters fit and 1024 do not.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        services.registry.values.clear();
        if (c.stored)
            services.registry.values.insert(key + QStringLiteral("/V"), *c.stored);
        QString keyVal = QStringLiteral("before");
        EXPECT_EQ(splash::GetKeyValue(key, QStringLiteral("V"), keyVal), c.found);
        EXPECT_EQ(keyVal, c.keyVal);
    }

    // An expandable "PATH" counts as found with an empty path: the start
    // fails, the second key is not tried, and the message shows.
    const QString toolFolder = folder.file(QStringLiteral("msinfo"));
    QDir().mkpath(toolFolder);
    QFile tool(toolFolder + QStringLiteral("/MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    services.registry.values.clear();
    services.registry.values.insert(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO/PATH"),
        FakeRegistry::text(QStringLiteral("%ProgramFiles%\\msinfo32.exe"), svc::RegistryValue::ExpandableText));
    services.registry.values.insert(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location/MSINFO"),
        FakeRegistry::text(toolFolder));
    services.messages.clear();
    splash::instance().StartSysInfo();
    // The empty path is still passed to the shell; the start fails and the message follows.
    EXPECT_EQ(services.shell.started, QStringList{QString()});
    EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
}

TEST_F(ShellTest, AboutBoxHiddenCreditLineAndIdleTimer)
{
    splash &about = splash::instance();
    QLabel *credit = child<QLabel>(&about, "Label9");
    EXPECT_FALSE(credit->isVisibleTo(&about));
    EXPECT_EQ(credit->cursor().shape(), Qt::PointingHandCursor);
    // Its click, were it ever reached, opens the maker's two sites maximised.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The release is sent straight to the label, since a hidden label gets no real clicks.
    QApplication::sendEvent(credit, &release);
    ASSERT_EQ(services.shell.opened.size(), 2);
    EXPECT_NE(services.shell.opened.at(0), services.shell.opened.at(1));
    EXPECT_TRUE(services.shell.openedNormal.isEmpty());

    auto *timer = about.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isActive());
    services.messages.clear();
    QSignalSpy ticks(timer, &QTimer::timeout);
    // A 1 ms interval makes the timer fire at once; the test waits up to kPatience for three
    // ticks.
    timer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, testing_support::kPatience));
    // The ticks did nothing.
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_EQ(services.shell.opened.size(), 2);
    EXPECT_TRUE(splash::isLoaded());
}
