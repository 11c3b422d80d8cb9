// Converting a bulk PIN file into lines of the work file and archiving it.
#pragma once

#include "ExtractNotice.h"
#include "ExtractRules.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace extract {

struct ConversionRequest {
    Separator separator = Separator::Comma;
    QString bulkFile;      // the file that is read ("" once it has been converted)
    QString movedFile;     // the file that is archived (the same file, as the pickers set both)
    QString businessName;  // as typed: it starts the archive name
    QString workFile;      // the work file the lines are appended to
    QString archiveFolder; // where the bulk file is moved: the current folder
    QDateTime when;        // the date and time in the archive name
};

// The messages of the two checks that come before anything else.
QString noBulkFileMessage();       // "Selected file has been loaded! Select another."
QString noBusinessNameMessage();   // "Enter recipiect's business name."

// Everything a conversion checks before it touches a file: a chosen bulk
// file, a business name that may stand in a file name, an archive name that
// is free, a bulk file that exists, is not the work file and holds
// single-byte text. Returns the refusal, or nothing and the archive path.
std::optional<Notice> checkConversion(const ConversionRequest &request, QString *archivePath);

struct AppendResult {
    std::optional<Notice> refusal; // set when target is as it was before
    qint64 lines = 0;              // bulk lines that held four separators
};

// Appends the converted lines of the bulk file to target (made when
// missing). A line without a fourth separator is skipped. The bulk file is
// read once before target is touched: every line the conversion would
// write that an extraction takes for a record (isRecordLine) must be one it
// can read (recordProblem), some line must hold four separators, and some
// line written must be a record; otherwise the refusal names the bulk file
// and, for a record it cannot read, the first bad line. When the writing
// fails, target goes back to what it was and the refusal says why.
AppendResult appendConvertedLines(const ConversionRequest &request, const QString &target);

// Puts a file back as it was before lines were appended to it: cut back to
// its earlier length, or removed when it did not exist.
class AppendUndo {
public:
    explicit AppendUndo(const QString &path);
    void undo() const;

private:
    QString m_path;
    bool m_existed = false;
    qint64 m_size = 0;
};

struct ConversionResult {
    std::optional<Notice> refusal; // set when no file was changed
    qint64 lines = 0;
    QString archivePath;
    explicit operator bool() const { return !refusal; }
};

// The whole conversion: the checks, the lines appended to the work file,
// and the bulk file moved to its archive name in the archive folder (never
// over an existing file). When the move fails the work file goes back to
// its earlier length and the bulk file stays where it was.
ConversionResult convertBulkFile(const ConversionRequest &request);

} // namespace extract
