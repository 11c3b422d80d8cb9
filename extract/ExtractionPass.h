// One extraction pass: voucher records of one network's format made from
// the work file, gathered in the record file and delivered into the day's
// extract folder.
#pragma once

#include "BulkConversion.h"
#include "ExtractNotice.h"
#include "ExtractRules.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace extract {

// The folder that stands for the root of drive C:: the extract folders are
// made one level below it. The user's home folder unless set.
QString driveRoot();
void setDriveRoot(const QString &folder); // "" restores the home folder

// The placeholder of the path box.
inline const QString kPathPlaceholder = QStringLiteral("Select destination path name...");

// What the window holds when an extract button is clicked.
struct PassEntries {
    bool fresh = false;        // "Direct" chosen: convert first, then extract
    QString pathText;          // the path box
    bool networkChosen = true; // one of the six network options is chosen
    QString selectedNetwork;   // the caption of the chosen network option
    QString denomination;      // the denomination list's text
    QString quantity;          // the quantity list's text
    QString businessName;      // as typed
    QString startText;         // the start value box
};

// The checks of an extract button, in their order, before anything is
// read: a bulk file in "Direct" mode, a network, a denomination, a
// quantity, a business name that may stand in a file name, a start value
// that is a whole number, and MTN chosen for the MTN format.
std::optional<Notice> checkPassEntries(Format format, const PassEntries &entries);

struct PassRequest {
    Format format = Format::Mtn;
    QString denomination; // as chosen: names the file; every record's amount must match it
    QString quantity;     // as chosen: names the file and is the number of records
    QString businessName;
    QString startText;    // the first line to extract (0 and 1 both mean the first)
    QString driveRoot;
    QDate today;
};

// A pass read and checked whole, not yet delivered.
struct PreparedPass {
    std::optional<Notice> refusal;
    QByteArray records; // every record line followed by CR LF
    qint64 written = 0;
    qint64 lastLine = 0; // the line (as start values count) of the last record
    QString folder;      // the day's extract folder
    QString outputPath;
};

// Reads input twice: once to count its lines, then to build the records
// from the start value on, at most the quantity. Refuses, with nothing
// touched, an input that is missing or not single-byte text, one that holds
// fewer lines or records from the start value on than the quantity, a
// record line without five fields, a PIN shorter than the format needs, an
// amount that is not a whole number or not the denomination, a network word
// that may not stand in a file name, and an output file that exists.
PreparedPass preparePass(const PassRequest &request, const QString &input);

// Writes the record file whole and the output file whole under a temporary
// name, renamed into place without replacing anything; makes the extract
// folder when missing. The refusal when something failed.
std::optional<Notice> deliverPass(const PreparedPass &prepared, const QString &recordFile);

struct PassResult {
    std::optional<Notice> refusal;      // set when nothing was delivered
    qint64 written = 0;
    qint64 lastLine = 0;
    QString outputPath;
    QString archivePath;                // where a "Direct" pass archived its bulk file
    std::optional<Notice> cleanupError; // delivered, but the work file could not be deleted
    explicit operator bool() const { return !refusal; }
};

// An extraction from the work file (mode "EnC"): the pass delivered and
// the work file deleted. A missing work file gives "Cannot Extract. No file
// found.".
PassResult extractFromWorkFile(const PassRequest &request, const QString &workFile, const QString &recordFile);

// A "Direct" extraction: the bulk file converted (comma-separated) into a
// new work file, the pass made from it, the bulk file archived and the
// records delivered, and the earlier work file deleted. When anything
// fails every file is as it was.
PassResult extractFresh(const ConversionRequest &conversion, const PassRequest &request, const QString &recordFile);

// "<n> Pins extracted successfully.", and which line was the last one, so
// that the next start value is known.
QString successMessage(const PassResult &result);

// " Incomplete Pin file! "
QString incompleteMessage();

} // namespace extract
