// File operations with the semantics the program relies on: copy that may
// refuse to overwrite, move that never replaces, delete that refuses
// read-only files, recursive folder copy and delete.
#pragma once

#include <QString>
#include <QStringList>

namespace fsops {

struct Result {
    bool ok = true;
    QString error; // description when !ok
    explicit operator bool() const { return ok; }
};

Result copyFile(const QString &from, const QString &to, bool overwrite);
Result moveFile(const QString &from, const QString &to);
Result deleteFile(const QString &path);
// Copies a folder with everything in it; the target is created. When
// copiedFiles is given, the source path of every file copied is appended to
// it, also when a later file fails.
Result copyFolder(const QString &from, const QString &to, bool overwrite, QStringList *copiedFiles = nullptr);
// Deletes a folder with everything in it; refuses when a read-only file is in it.
Result deleteFolder(const QString &path);
bool fileExists(const QString &path);
bool folderExists(const QString &path);
// The canonical form of an existing path (links resolved), else the cleaned
// absolute path.
QString canonical(const QString &path);
// Whether inner lies inside outer or is outer (both canonical).
bool isSameOrInside(const QString &inner, const QString &outer);

} // namespace fsops
