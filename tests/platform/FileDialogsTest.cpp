// The program's file, folder and print dialogs list a folder that holds the
// open database without opening its files: the locks that this process
// holds on the database stay in place.
#include "AppDb.h"
#include "Database.h"
#include "FileDialogs.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// True when this process holds a POSIX lock on the file (/proc/locks).
bool holdsLock(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(S("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray inode = ':' + QByteArray::number(qulonglong(info.st_ino)) + ' ';
    for (const QByteArray &line : locks.readAll().split('\n'))
        if (line.contains("POSIX") && line.contains(' ' + pid + ' ') && line.contains(inode))
            return true;
    return false;
}

// Waits until the model has listed the folder and told the type of every
// database file in it, as the dialog shows them.
bool listed(QFileSystemModel *model, const QString &folder, const QStringList &files)
{
    return QTest::qWaitFor(
        [&] {
            for (const QString &file : files) {
                const QModelIndex index = model->index(folder + QLatin1Char('/') + file);
                if (!index.isValid() || model->type(index).isEmpty())
                    return false;
            }
            return true;
        },
        10000);
}

// The modal file dialog now open, once its model has listed folder.
QFileDialog *openDialogListing(const QString &folder, const QStringList &files)
{
    QFileDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); },
                         10000))
        return nullptr;
    auto *model = dialog->findChild<QFileSystemModel *>();
    if (!model || !listed(model, folder, files))
        return nullptr;
    return dialog;
}

} // namespace

TEST(FileDialogs, ListingTheDatabasesFolderKeepsItsLocks)
{
    testing_support::TempAppFolder folder;
    const QString database = folder.file(app::kDatabaseFile);
    db::Connection connection;
    connection.open(database, app::databasePassword());
    connection.scalar(S("SELECT count(*) FROM tblusers"));
    const QStringList files{S("ZavIvi.kemb"), S("ZavIvi.kemb-wal"), S("ZavIvi.kemb-shm")};
    for (const QString &file : files)
        ASSERT_TRUE(QFileInfo::exists(folder.file(file))) << file.toStdString();
    ASSERT_TRUE(holdsLock(database));
    ASSERT_TRUE(holdsLock(database + S("-shm")));

    const struct {
        const char *name;
        std::function<QString()> ask;
        QStringList shown; // the database files the dialog lists
    } cases[] = {
        {"open a file", [&] { return app::openFileName(nullptr, S("Open"), folder.path(), S("All (*)")); }, files},
        {"save a file", [&] { return app::saveFileName(nullptr, S("Export"), folder.file(S("x.pdf")), S("All (*)")); },
         files},
        // A folder picker shows no files, but lists them all the same.
        {"pick a folder", [&] { return app::existingFolder(nullptr, S("Folder"), folder.path()); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QFileDialog *dialog = openDialogListing(folder.path(), c.shown);
            seen = dialog != nullptr;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        EXPECT_TRUE(c.ask().isEmpty());
        EXPECT_TRUE(seen);
        EXPECT_TRUE(holdsLock(database));
        EXPECT_TRUE(holdsLock(database + S("-shm")));
    }

    // The print dialog's output file box completes names from a file list of
    // its own, and its browse button opens a file dialog.
    QPrinter printer;
    QPrintDialog print(&printer);
    app::listFilesByName(print);
    auto *name = print.findChild<QLineEdit *>(S("filename"));
    auto *browse = print.findChild<QToolButton *>(S("fileBrowser"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(browse, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    auto *model = qobject_cast<QFileSystemModel *>(name->completer()->model());
    ASSERT_NE(model, nullptr);
    model->setRootPath(folder.path());
    EXPECT_TRUE(listed(model, folder.path(), files));
    EXPECT_TRUE(holdsLock(database));

    name->setText(folder.file(S("out.pdf")));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = openDialogListing(folder.path(), files) != nullptr;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    browse->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(name->text(), folder.file(S("out.pdf")));
    EXPECT_TRUE(holdsLock(database));
    EXPECT_TRUE(holdsLock(database + S("-shm")));
}
