/*
 * Tests the first-time set-up window, frminit, which the start-up screen splashh opens when its
 * count reaches 65. The window copies the animation fc.avi and the tools folder from a chosen
 * source folder into the application folder. The FirstTimeSetUp fixture drives the start-up timer
 * by hand up to that pause and builds sources in a temporary folder with makeSource(). It submits
 * a path with ok(), which types the path into Text1 and clicks gxbutton. The tests cover a full
 * copy with removal of what was copied, resumption of the count, incomplete and read-only sources,
 * sources that are or lead into the application folder, the empty field and folder picker, and
 * cancelling.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
using testing_support::readBytes;
using testing_support::writeBytes;
} // namespace

class FirstTimeSetUp : public ShellTest {
protected:
    void SetUp() override
    {
        // The start-up screen paused at 65 with the set-up open.
        splashh &screen = splashh::instance();
        // Stopping the timer leaves each tick to the test, so the count is exact.
        screen.Timer4->stop();
        // Ticks are run by hand up to 65, where the set-up window must be open and the timer still
        // stopped.
        while (screen.count() < 65)
            screen.Timer4_Timer();
        ASSERT_TRUE(frminit::isLoaded());
        ASSERT_FALSE(screen.Timer4->isActive());
    }
    // A source folder with the animation and two pictures.
    QString makeSource(const QString &name = QStringLiteral("source"), bool withTools = true)
    {
        const QString source = sources.filePath(name);
        writeBytes(source + QStringLiteral("/fc.avi"), "new animation");
        if (withTools) {
            writeBytes(source + QStringLiteral("/tools/mtnS.jpg"), "new logo");
            writeBytes(source + QStringLiteral("/tools/sub/glo.jpg"), "glo");
        }
        return source;
    }
    void ok(const QString &path)
    {
        frminit &window = frminit::instance();
        type(&window, "Text1", path);
        click(&window, "gxbutton");
    }

    // QTemporaryDir removes the sources, and anything left in them, when the fixture ends.
    QTemporaryDir sources;
};

TEST_F(FirstTimeSetUp, CopiesRemovesTheEmptiedSourceAndResumesTheCount)
{
    // Old files in the application folder: two to be overwritten and keep.jpg, which no source
    // holds.
    writeBytes(folder.file(QStringLiteral("fc.avi")), "old animation");
    writeBytes(folder.file(QStringLiteral("tools/mtnS.jpg")), "old logo");
    writeBytes(folder.file(QStringLiteral("tools/keep.jpg")), "kept");
    const QString source = makeSource();
    frminit &window = frminit::instance();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Initializing System :: ABT"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    ok(source);
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("fc.avi"))), QByteArray("new animation"));
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/mtnS.jpg"))), QByteArray("new logo"));
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/sub/glo.jpg"))), QByteArray("glo"));
    // keep.jpg survives, so the copy merges into tools instead of replacing the folder.
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/keep.jpg"))), QByteArray("kept"));
    // Once everything in it was copied, the source folder itself is removed.
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_FALSE(frminit::isLoaded());

    // The count goes on from 66, without a second check.
    splashh &screen = splashh::instance();
    EXPECT_TRUE(screen.Timer4->isActive());
    screen.Timer4->stop();
    // Removing fc.avi before the next tick shows the count does not check for it again: no set-up
    // window opens on the way to 85.
    QFile::remove(folder.file(QStringLiteral("fc.avi")));
    screen.Timer4_Timer();
    EXPECT_EQ(screen.count(), 66);
    while (screen.count() < 85)
        screen.Timer4_Timer();
    EXPECT_FALSE(frminit::isLoaded());
    EXPECT_EQ(text(&screen, "Label1"),
              QStringLiteral("Performing final verifications on Application Initialization..."));
}

TEST_F(FirstTimeSetUp, IncompleteSourceKeepsTheWindowOpenUntilAGoodOne)
{
    const QString partial = makeSource(QStringLiteral("partial"), false);
    ok(partial);
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, QStringLiteral("Invalid directory specified. Some files may not be copied."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Software"));
    // fc.avi is copied even though the source lacks tools, so a failed check does not undo what
    // was already copied.
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("fc.avi"))), QByteArray("new animation"));
    EXPECT_TRUE(QFileInfo::exists(partial));
    EXPECT_TRUE(frminit::isLoaded());
    EXPECT_FALSE(splashh::instance().Timer4->isActive());
    // The count stays paused at 65 with the timer stopped until a good source is given.
    EXPECT_EQ(splashh::instance().count(), 65);

    ok(makeSource());
    // Messages were not cleared, so a size of one means the good source added none.
    EXPECT_EQ(services.messages.shown.size(), 1);
    EXPECT_FALSE(frminit::isLoaded());
    EXPECT_TRUE(splashh::instance().Timer4->isActive());
}

TEST_F(FirstTimeSetUp, ReadOnlySourceIsCopiedButNotDeleted)
{
    const QString source = makeSource();
    // The source logo is made read-only: it is still copied into the application folder but stays
    // in the source, and each attempt reports the error and keeps the window open.
    QFile::setPermissions(source + QStringLiteral("/tools/mtnS.jpg"), QFileDevice::ReadOwner);
    for (int attempt = 0; attempt < 2; ++attempt) {
        services.messages.clear();
        ok(source);
        EXPECT_EQ(services.messages.texts(),
                  QStringList{QStringLiteral("Invalid directory specified. Some files may not be copied.")});
        EXPECT_TRUE(frminit::isLoaded());
    }
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/mtnS.jpg"))), QByteArray("new logo"));
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("/tools/mtnS.jpg")));
    QFile::setPermissions(source + QStringLiteral("/tools/mtnS.jpg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FirstTimeSetUp, RefusesTheApplicationFolderHowEverItIsWritten)
{
    // fc.avi at the top and in tools, and a tools folder inside tools, give the application folder
    // and its tools folder what a source needs, so their refusal comes from where they are rather
    // than from missing files.
    writeBytes(folder.file(QStringLiteral("fc.avi")), "animation");
    writeBytes(folder.file(QStringLiteral("tools/fc.avi")), "inner");
    writeBytes(folder.file(QStringLiteral("tools/tools/x.jpg")), "x");
    QDir().mkpath(folder.file(QStringLiteral("tools/sub")));
    const QString link = sources.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder.path(), link));
    const QString parent = QFileInfo(folder.path()).absolutePath();
    // Each path reaches the application folder, a folder above it or one inside it: written
    // plainly, with a trailing slash, through ./ and .. parts, through a link, as its parent, as
    // tools and tools/sub, and as the file-system root.
    const QString paths[] = {
        folder.path(),
        folder.path() + QStringLiteral("/"),
        folder.path() + QStringLiteral("/./tools/.."),
        link,
        parent,
        folder.file(QStringLiteral("tools")),
        folder.file(QStringLiteral("tools/sub")),
        QStringLiteral("/"),
    };
    for (const QString &path : paths) {
        services.messages.clear();
        ok(path);
        ASSERT_EQ(services.messages.shown.size(), 1) << path.toStdString();
        EXPECT_EQ(services.messages.last().text,
                  QStringLiteral("Application cannot copy from root directory. Select another directory"));
        EXPECT_EQ(services.messages.last().title, QStringLiteral("DodavIrez Package"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    }
    // The database file, the nested x.jpg and fc.avi are untouched, so nothing was copied over or
    // removed.
    EXPECT_TRUE(QFileInfo::exists(folder.file(app::kDatabaseFile)));
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/tools/x.jpg"))), QByteArray("x"));
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("fc.avi"))), QByteArray("animation"));
    EXPECT_TRUE(frminit::isLoaded());
}

TEST_F(FirstTimeSetUp, RefusesASourceWhoseFilesAreTheApplicationsOwn)
{
    writeBytes(folder.file(QStringLiteral("fc.avi")), "animation");
    writeBytes(folder.file(QStringLiteral("tools/mtnS.jpg")), "logo");
    // A source whose "tools" is a link to the application's pictures.
    const QString linkedTools = sources.filePath(QStringLiteral("linked-tools"));
    writeBytes(linkedTools + QStringLiteral("/fc.avi"), "new animation");
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("tools")), linkedTools + QStringLiteral("/tools")));
    // A source whose "fc.avi" is a link to the application's animation.
    const QString linkedAnimation = makeSource(QStringLiteral("linked-animation"));
    QFile::remove(linkedAnimation + QStringLiteral("/fc.avi"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("fc.avi")), linkedAnimation + QStringLiteral("/fc.avi")));
    // Links are followed: each source reaches an application file through one link and gets the
    // root-directory refusal, leaving the application's animation and logo unchanged.
    for (const QString &source : {linkedTools, linkedAnimation}) {
        services.messages.clear();
        ok(source);
        EXPECT_EQ(services.messages.texts(),
                  QStringList{QStringLiteral("Application cannot copy from root directory. Select another directory")});
    }
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("fc.avi"))), QByteArray("animation"));
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/mtnS.jpg"))), QByteArray("logo"));
    EXPECT_TRUE(frminit::isLoaded());
}

TEST_F(FirstTimeSetUp, EmptyFieldAndFolderPicker)
{
    ok(QString());
    EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("Directory field can not be empty.")});
    frminit &window = frminit::instance();
    // With no folder queued, the picker below returns as cancelled and the typed text has to
    // remain.
    type(&window, "Text1", QStringLiteral("/typed/before"));
    click(&window, "cmdLoadPicture"); // cancelled picker
    EXPECT_EQ(child<QLineEdit>(&window, "Text1")->text(), QStringLiteral("/typed/before"));
    const QString picked = makeSource(QStringLiteral("usb"));
    services.dialogs.folders.enqueue(picked);
    click(&window, "cmdLoadPicture");
    EXPECT_EQ(child<QLineEdit>(&window, "Text1")->text(), picked);

    // A picked item that is no folder of the file system: "Invalid selection",
    // and the box keeps its text.
    for (const QString &item : {QStringLiteral("/media/usb/cardmill"), picked + QStringLiteral("/fc.avi"),
                                QStringLiteral("smb://server/share")}) {
        services.messages.clear();
        services.dialogs.folders.enqueue(item);
        click(&window, "cmdLoadPicture");
        ASSERT_EQ(services.messages.shown.size(), 1) << item.toStdString();
        EXPECT_EQ(services.messages.last().text, QStringLiteral("Invalid selection"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
        EXPECT_EQ(services.messages.last().title, QStringLiteral("Folder Selection"));
        EXPECT_EQ(child<QLineEdit>(&window, "Text1")->text(), picked);
    }
}

TEST_F(FirstTimeSetUp, RemovesOnlyWhatItCopiedFromTheSource)
{
    const QString source = makeSource();
    // The user's own files beside and inside the copied ones.
    const QStringList own = {QStringLiteral("notes.txt"), QStringLiteral("docs/letter.odt"),
                             QStringLiteral("tools-old/a.jpg"), QStringLiteral(".hidden"),
                             QStringLiteral("fc.avi.bak")};
    // Names such as tools-old, fc.avi.bak and .hidden only resemble the copied ones and must
    // survive.
    for (const QString &name : own)
        writeBytes(source + QLatin1Char('/') + name, name.toUtf8());
    // An empty folder stays too, so the removal does not sweep away empty folders it did not
    // empty.
    QDir().mkpath(source + QStringLiteral("/empty"));
    ok(source);
    EXPECT_TRUE(services.messages.shown.isEmpty());
    EXPECT_FALSE(frminit::isLoaded());
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("tools/sub/glo.jpg"))), QByteArray("glo"));
    for (const QString &name : own)
        EXPECT_EQ(readBytes(source + QLatin1Char('/') + name), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(source + QStringLiteral("/empty")).isDir());
    EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral("/fc.avi")));
    EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral("/tools")));
    // Only fc.avi and tools are gone; the listing includes hidden entries and is compared in
    // QDir's default name order.
    EXPECT_EQ(QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("docs"), QStringLiteral("empty"),
                           QStringLiteral("fc.avi.bak"), QStringLiteral("notes.txt"), QStringLiteral("tools-old")}));
}

TEST_F(FirstTimeSetUp, CancelAsksBeforeEndingTheProgram)
{
    frminit &window = frminit::instance();
    services.messages.answerNext(svc::Answer::No);
    // The No reply keeps the program running and the set-up window open, with the count still
    // paused.
    click(&window, "gxbutton1");
    EXPECT_EQ(services.messages.last().text,
              QStringLiteral("This will terminate System Initialization Process. Proceed anyway?"));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Initializing System :: ABT"));
    EXPECT_FALSE(services.process.ended);
    EXPECT_TRUE(frminit::isLoaded());
    EXPECT_FALSE(splashh::instance().Timer4->isActive());

    // A close from the title bar asks the same.
    services.messages.answerNext(svc::Answer::Yes);
    // A Yes reply then ends the process; the second message is that same question.
    window.close();
    EXPECT_EQ(services.messages.shown.size(), 2);
    EXPECT_TRUE(services.process.ended);
}
