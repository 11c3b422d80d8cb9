/*
 * Carries out file and folder copy, move and delete over Qt's file classes, turning each failure
 * into a Result carrying one of a few fixed messages instead of the system's own error text.
 * Single-file operations check source and target before acting. copyFolder walks the tree and
 * hands every entry that is not a real folder to copyFile, so the overwrite rule is the same at
 * every depth. canonical and isSameOrInside compare paths after links are resolved, with a
 * fallback for paths that do not exist yet.
 */
#include "FileOps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace fsops {

namespace {
Result fail(const QString &text)
{
    return Result{false, text};
}

// Only the owner's write bit is looked at; the group and other bits do not count.
bool isReadOnly(const QFileInfo &info)
{
    return !(info.permissions() & QFileDevice::WriteOwner);
}
} // namespace

Result copyFile(const QString &from, const QString &to, bool overwrite)
{
    if (!QFileInfo(from).isFile())
        return fail(QStringLiteral("File not found"));
    if (QFileInfo::exists(to)) {
        if (!overwrite)
            return fail(QStringLiteral("File already exists"));
        // QFile::copy does not replace an existing file, so the old target has to be removed
        // first; a read-only target is refused before anything is touched.
        if (isReadOnly(QFileInfo(to)) || !QFile::remove(to))
            return fail(QStringLiteral("Permission denied"));
    }
    if (!QFile::copy(from, to))
        return fail(QStringLiteral("Permission denied"));
    return {};
}

Result moveFile(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isFile())
        return fail(QStringLiteral("File not found"));
    if (QFileInfo::exists(to))
        return fail(QStringLiteral("File already exists"));
    if (!QFile::rename(from, to))
        return fail(QStringLiteral("Permission denied"));
    return {};
}

Result deleteFile(const QString &path)
{
    QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("File not found"));
    if (isReadOnly(info))
        return fail(QStringLiteral("Permission denied"));
    if (!QFile::remove(path))
        return fail(QStringLiteral("Permission denied"));
    return {};
}

Result copyFolder(const QString &from, const QString &to, bool overwrite, QStringList *copiedFiles)
{
    QDir source(from);
    if (!source.exists())
        return fail(QStringLiteral("Path not found"));
    // mkpath also succeeds when the folder is already there, so copying into an existing folder
    // merges into it.
    if (!QDir().mkpath(to))
        return fail(QStringLiteral("Permission denied"));
    const auto entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // A link to a folder is not followed into; it goes to copyFile like any other entry.
        if (entry.isDir() && !entry.isSymLink()) {
            Result r = copyFolder(entry.filePath(), target, overwrite, copiedFiles);
            if (!r)
                return r;
            continue;
        }
        Result r = copyFile(entry.filePath(), target, overwrite);
        if (!r)
            return r;
        // The same list is passed down through every level of recursion, and a path is added only
        // after its copy succeeded.
        if (copiedFiles)
            copiedFiles->append(entry.filePath());
    }
    return {};
}

Result deleteFolder(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return fail(QStringLiteral("Path not found"));
    // The whole tree is checked before anything is removed, because removeRecursively deletes what
    // it can and would leave a folder half emptied when it meets a file it cannot remove.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isReadOnly(it.fileInfo()))
            return fail(QStringLiteral("Permission denied"));
    }
    if (!dir.removeRecursively())
        return fail(QStringLiteral("Permission denied"));
    return {};
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool folderExists(const QString &path)
{
    return QFileInfo(path).isDir();
}

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath gives an empty string for a path that does not exist, such as a target not
    // yet created.
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

bool isSameOrInside(const QString &inner, const QString &outer)
{
    const QString a = canonical(inner);
    const QString b = canonical(outer);
    if (a == b)
        return true;
    // The trailing separator keeps "/data/ab" from counting as inside "/data/a"; only a root such
    // as "/" already ends with one.
    const QString prefix = b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/');
    return a.startsWith(prefix);
}

} // namespace fsops
