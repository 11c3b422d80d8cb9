// The database back-up routine and folder picker of the two loading
// windows, the consistent copy behind it, its animation, and the 17-digit
// window's key filter.
#include "Animation.h"
#include "AviReader.h"
#include "DatabaseBackup.h"
#include "Session.h"
#include "TestSupport.h"
#include "frmNewPin.h"
#include "frmcreate.h"
#include "frmmenu.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Path to the back-up clip that the program ships; the window tests copy it into the temporary app
// folder when they need the animation to play.
const QString kAnimation = QStringLiteral(CARDMILL_APP_DIR "/filecopy.avi");

// A copy of the database opens with the program's password and holds the
// same accounts.
QStringList accounts(const QString &path)
{
    // Opening with app::databasePassword() also checks that the copy is keyed with the program's
    // own password, because a wrong key makes open throw db::DbError (see the last check of the
    // snapshot test).
    db::Connection connection;
    connection.open(path, app::databasePassword());
    QStringList names;
    // Ordering by rowid keeps the list in insertion order, so two databases holding the same
    // accounts compare equal as lists.
    for (const auto &row : connection.query(S("SELECT username FROM tblusers ORDER BY rowid")).rows)
        names << row.at(0).toString();
    return names;
}

TEST(DatabaseBackup, CopyIsASnapshotOfWhatIsCommitted)
{
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    auto writer = folder.connect();
    writer->execute(S("INSERT INTO tblusers (username) VALUES ('committed')"));
    // An open transaction with an uncommitted insert is held across the back-up, so the copy has
    // to come from the committed state and not from this connection's pending work.
    writer->begin();
    writer->execute(S("INSERT INTO tblusers (username) VALUES ('pending')"));

    QTemporaryDir target;
    const backup::Outcome outcome = backup::backupDatabase(target.path());
    ASSERT_EQ(outcome.kind, backup::Outcome::Kind::Done) << outcome.error.toStdString();
    // Rolling back only after the copy is made means that, if "pending" were in the copy, it would
    // have been read from the open transaction.
    writer->rollback();
    const QString copy = target.filePath(S("ZUD Back up/ZavIvi.kemb"));
    EXPECT_EQ(outcome.folder, target.filePath(S("ZUD Back up")));
    const QStringList names = accounts(copy);
    EXPECT_TRUE(names.contains(S("committed")));
    EXPECT_FALSE(names.contains(S("pending")));
    // After the rollback the live database holds exactly the committed rows, so the copy must
    // match it row for row.
    EXPECT_EQ(names, accounts(app::databasePath()));
    // Not a plain database file: the copy is encrypted.
    EXPECT_FALSE(testing_support::readBytes(copy).startsWith("SQLite format 3"));
    db::Connection wrongKey;
    EXPECT_THROW(wrongKey.open(copy, S("not the password")), db::DbError);
}

TEST(DatabaseBackup, DatabaseOfAnEarlierVersionIsCopiedWithItsPages)
{
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    // A database made with the cipher's earlier page size of 1024 bytes.
    QFile::remove(app::databasePath());
    // The sqlcipher command-line shell writes this database, so its layout does not depend on the
    // program's own connection code; the back-up must still read it and copy its pages.
    QProcess shell;
    shell.start(S("sqlcipher"), {app::databasePath()});
    ASSERT_TRUE(shell.waitForStarted());
    shell.write("PRAGMA key = '" + app::databasePassword().toUtf8() + "';\nPRAGMA cipher_page_size = 1024;\n"
                "CREATE TABLE tblusers (username TEXT);\nINSERT INTO tblusers VALUES ('old');\n");
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished());

    QTemporaryDir target;
    const backup::Outcome outcome = backup::backupDatabase(target.path());
    ASSERT_EQ(outcome.kind, backup::Outcome::Kind::Done) << outcome.error.toStdString();
    EXPECT_EQ(accounts(target.filePath(S("ZUD Back up/ZavIvi.kemb"))), QStringList{S("old")});
}

TEST(DatabaseBackup, Refusals)
{
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    QTemporaryDir target;
    using Kind = backup::Outcome::Kind;
    struct Case {
        QString destination;
        Kind kind;
    };
    // A "ZUD Back up" folder is made in advance under "made", so backing up into "made" must be
    // refused as FolderExists rather than overwrite it.
    QDir().mkpath(target.filePath(S("made/ZUD Back up")));
    // The two prompt texts that the windows put in the path box count as no destination, just like
    // an empty string or a relative path; a folder that does not exist is a failure, not a
    // refusal.
    const Case cases[] = {
        {QString(), Kind::NoDestination},
        {S("Select destination path name..."), Kind::NoDestination},
        {S("Enter destination path name..."), Kind::NoDestination},
        {S("relative/folder"), Kind::NoDestination},
        {target.filePath(S("made")), Kind::FolderExists},
        {target.filePath(S("missing")), Kind::Failed},
    };
    for (const Case &c : cases) {
        const backup::Outcome outcome = backup::backupDatabase(c.destination);
        EXPECT_EQ(outcome.kind, c.kind) << c.destination.toStdString();
    }
    // A failed back-up into a missing folder must not create that folder, and the refused relative
    // path must not appear under the working directory either.
    EXPECT_FALSE(QFileInfo::exists(target.filePath(S("missing"))));
    EXPECT_FALSE(QFileInfo::exists(S("relative")));
}

TEST(DatabaseBackup, FailedCopyLeavesNoFolder)
{
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    QTemporaryDir target;
    // The database is not where the program keeps it.
    QFile::rename(app::databasePath(), folder.file(S("elsewhere.kemb")));
    const backup::Outcome outcome = backup::backupDatabase(target.path());
    EXPECT_EQ(outcome.kind, backup::Outcome::Kind::Failed);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target.filePath(S("ZUD Back up"))));
    // A second run is not stopped by a folder left behind.
    QFile::rename(folder.file(S("elsewhere.kemb")), app::databasePath());
    // This succeeds only if the failed run removed its "ZUD Back up" folder; a leftover folder
    // would give FolderExists.
    EXPECT_EQ(backup::backupDatabase(target.path()).kind, backup::Outcome::Kind::Done);
}

TEST(BackupAnimation, IsAnAnimationOfItsOwn)
{
    app::AviReader backupClip;
    ASSERT_TRUE(backupClip.open(kAnimation)) << backupClip.errorString().toStdString();
    app::AviReader loadClip;
    ASSERT_TRUE(loadClip.open(QStringLiteral(CARDMILL_APP_DIR "/fc.avi")));
    // The back-up clip has 24 frames; it differs from the loading clip fc.avi at frame 0 and
    // changes between frames 0 and 12, so it really animates.
    EXPECT_EQ(backupClip.frameCount(), 24);
    EXPECT_NE(backupClip.frame(0), loadClip.frame(0));
    EXPECT_NE(backupClip.frame(0), backupClip.frame(12));
}

template <typename Window>
class LoadWindowBackup : public ::testing::Test {
protected:
    LoadWindowBackup()
    {
        // The user name is set before the window instance is first fetched, so the window is built
        // as if "Admin" were signed in.
        app::CurrentUserName() = S("Admin");
        window = &Window::instance();
        window->show();
        text1 = window->template findChild<QLineEdit *>(S("Text1"));
    }
    ~LoadWindowBackup() override
    {
        // Both the window and the menu form are unloaded, so each typed test starts from freshly
        // built singletons and leaves no signed-in user behind.
        testing_support::unloadNow<Window>();
        testing_support::unloadNow<frmmenu>();
        app::CurrentUserName().clear();
    }
    // Both lookups go by object name, so the tests depend on the windows naming their animation
    // "fl" and their timer "Timer1".
    app::Animation *fl() { return window->template findChild<app::Animation *>(S("fl")); }
    QTimer *timer() { return window->template findChild<QTimer *>(S("Timer1")); }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    Window *window = nullptr;
    QLineEdit *text1 = nullptr;
};

using Windows = ::testing::Types<frmcreate, frmNewPin>;
// Every TYPED_TEST below runs once for frmcreate and once for frmNewPin, since both loading
// windows must behave alike.
TYPED_TEST_SUITE(LoadWindowBackup, Windows);

TYPED_TEST(LoadWindowBackup, PromptOrRelativeTextAsksForAFolder)
{
    // The prompt text, an empty box and the relative path "backups" each give exactly one
    // information message titled with the window's own title.
    for (const QString &text : {S("Select destination path name..."), QString(), S("backups")}) {
        this->services.messages.clear();
        this->text1->setText(text);
        this->window->BackupDatabase();
        ASSERT_EQ(this->services.messages.shown.size(), 1);
        EXPECT_EQ(this->services.messages.last().text, S("Enter Destination path name."));
        EXPECT_EQ(this->services.messages.last().icon, svc::Icon::Information);
        EXPECT_EQ(this->services.messages.last().title, this->window->windowTitle());
    }
    // No back-up was started, so the animation timer was never switched on.
    EXPECT_FALSE(this->timer()->isActive());
}

TYPED_TEST(LoadWindowBackup, BacksUpThenRefusesTheSameFolderAgain)
{
    // The clip is copied into the temporary app folder so the window can find and play it during
    // the back-up.
    testing_support::writeBytes(this->folder.file(S("filecopy.avi")), testing_support::readBytes(kAnimation));
    QTemporaryDir target;
    this->text1->setText(target.path());
    this->window->BackupDatabase();
    EXPECT_TRUE(this->services.messages.shown.isEmpty());
    EXPECT_EQ(accounts(target.filePath(S("ZUD Back up/ZavIvi.kemb"))), accounts(app::databasePath()));
    EXPECT_TRUE(this->window->template findChild<QLabel *>(S("Label1"))->isVisible());
    EXPECT_TRUE(this->timer()->isActive());
    EXPECT_TRUE(this->fl()->isPlaying());
    EXPECT_EQ(this->fl()->frameCount(), 24);
    // The timer ends the animation; no load took place, so none is reported.
    this->timer()->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !this->timer()->isActive(); }, testing_support::kPatience));
    EXPECT_FALSE(this->fl()->isPlaying());
    EXPECT_TRUE(this->services.messages.shown.isEmpty());

    // A second back-up into the same target now finds "ZUD Back up" already there; that refusal is
    // titled with the product title, while the other messages use the window title.
    this->window->BackupDatabase();
    ASSERT_EQ(this->services.messages.shown.size(), 1);
    EXPECT_EQ(this->services.messages.last().text, S("Unable to create Folder. Folder already exist in ") + target.path());
    EXPECT_EQ(this->services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(this->services.messages.last().title, svc::kProductTitle);
}

TYPED_TEST(LoadWindowBackup, FailureIsReportedAndLeavesNothing)
{
    // A destination that does not exist gives a critical message and leaves the target folder
    // exactly as it was, with nothing inside.
    QTemporaryDir target;
    this->text1->setText(target.filePath(S("missing")));
    this->window->BackupDatabase();
    ASSERT_EQ(this->services.messages.shown.size(), 1);
    EXPECT_EQ(this->services.messages.last().text, S("Invalid path name supplied or File in still use."));
    EXPECT_EQ(this->services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(this->services.messages.last().title, this->window->windowTitle());
    EXPECT_FALSE(this->timer()->isActive());
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

TYPED_TEST(LoadWindowBackup, WithoutItsAnimationTheBackUpIsStillMade)
{
    QTemporaryDir target;
    this->text1->setText(target.path());
    this->window->BackupDatabase();
    EXPECT_TRUE(this->services.messages.shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(target.filePath(S("ZUD Back up/ZavIvi.kemb"))));
}

TYPED_TEST(LoadWindowBackup, FolderPickerWritesThePathBox)
{
    QStringList changes;
    QObject::connect(this->text1, &QLineEdit::textChanged, [&](const QString &t) { changes << t; });
    // With no folder queued the picker returns nothing: the box keeps its prompt text and emits no
    // textChanged.
    this->window->BrowseForFolder();
    EXPECT_EQ(this->text1->text(), S("Select destination path name..."));
    EXPECT_TRUE(changes.isEmpty());
    // The queued answer carries text after an embedded NUL character, so only the part before the
    // NUL may reach the box.
    this->services.dialogs.folders.enqueue(S("/srv/backups") + QChar(u'\0') + S("junk"));
    this->window->BrowseForFolder();
    EXPECT_EQ(this->text1->text(), S("/srv/backups"));
    // Two changes are expected, an empty string and then the path, so the box is cleared before
    // the chosen folder is written into it.
    EXPECT_EQ(changes, (QStringList{QString(), S("/srv/backups")}));
}

TEST(FrmNewPinKeys, DigitsOnlyKeyPress)
{
    // Every ASCII code is checked: the ten digits and 8 (backspace) are returned unchanged, and
    // any other key maps to 0, which discards it.
    for (int key = 0; key < 128; ++key) {
        const bool kept = (key >= '0' && key <= '9') || key == 8;
        EXPECT_EQ(frmNewPin::DigitsOnlyKeyPress(key), kept ? key : 0) << key;
    }
}

} // namespace
