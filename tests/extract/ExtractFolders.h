// The folders an extraction test works in: an application folder (also the
// folder bulk files are archived in), a folder standing for drive C:, and a
// folder the bulk files come from. Set for the test's lifetime.
#pragma once

#include "AppDb.h"
#include "ExtractionPass.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ExtractFolders {
public:
    ExtractFolders()
    {
        EXPECT_TRUE(m_root.isValid());
        for (const QString &folder : {app, drive, bulk})
            EXPECT_TRUE(QDir().mkpath(folder));
        app::setAppFolder(app);
        extract::setDriveRoot(drive);
    }
    ~ExtractFolders()
    {
        app::setAppFolder(QString());
        extract::setDriveRoot(QString());
    }

    QString work() const { return app + QStringLiteral("/aPins.txt"); }
    QString records() const { return app + QStringLiteral("/mPins.txt"); }
    QString inApp(const QString &name) const { return app + QLatin1Char('/') + name; }
    QString inBulk(const QString &name) const { return bulk + QLatin1Char('/') + name; }
    QString extractFolder(const QDate &date) const
    {
        return drive + QStringLiteral("/Extract-") + extract::folderDate(date);
    }

    // Writes a bulk file into the bulk folder and returns its path.
    QString bulkFile(const QString &name, const QByteArray &content) const
    {
        const QString path = inBulk(name);
        testing_support::writeBytes(path, content);
        return path;
    }

    // Every file and folder below the root, with the files' bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString key = QDir(m_root.path()).relativeFilePath(path);
            files.insert(key, it.fileInfo().isDir() ? QByteArray("<folder>") : testing_support::readBytes(path));
        }
        return files;
    }

private:
    QTemporaryDir m_root;

public:
    const QString app = m_root.filePath(QStringLiteral("app"));
    const QString drive = m_root.filePath(QStringLiteral("home"));
    const QString bulk = m_root.filePath(QStringLiteral("downloads"));
};

// The names in a snapshot that differ from another, for failure output.
inline std::string snapshotDifference(const QMap<QString, QByteArray> &before,
                                      const QMap<QString, QByteArray> &after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            changed << QStringLiteral("+") + it.key();
    return changed.join(QStringLiteral(", ")).toStdString();
}
