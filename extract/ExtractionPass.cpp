/*
 * Runs one extraction pass in two stages. preparePass reads the work file twice: first it counts
 * the lines that the start value and the quantity are measured against, then it turns the lines
 * from the start value on into record lines, and it works out the output path, refusing with a
 * notice before anything is written. deliverPass then writes the record file and the output file.
 * extractFromWorkFile chains the two and then deletes the work file. extractFresh first converts
 * the bulk file into a temporary work file, archives the bulk file between preparing and
 * delivering, and moves it back when delivery fails. Every outcome comes back as a PassResult
 * whose refusal, when set, means the pass did not finish.
 */
#include "ExtractionPass.h"

#include "FileOps.h"
#include "LineReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

#include <unistd.h>

namespace extract {

namespace {

// Title of the notices that passCheck makes.
const QString kCardmillTitle = QStringLiteral("Cardmill");
// Set by setDriveRoot; while it is empty, driveRoot falls back to the home folder.
QString g_driveRoot;

// The notices of the entry checks: an exclamation icon, that title, and what the window does once
// the notice is closed.
Notice passCheck(const QString &text, AfterNotice after)
{
    return Notice{text, svc::Icon::Exclamation, kCardmillTitle, after};
}

// MTN, AIRTEL and 9MOBILE count the lines long enough to be records; GLO
// counts every line.
bool countsEveryLine(Format format)
{
    return format == Format::Glo;
}

// A line without a tab is handed back as it is; otherwise every tab is removed, so "a\tb" becomes
// "ab".
QByteArray withoutTabs(const QByteArray &line)
{
    if (!line.contains('\t'))
        return line;
    QByteArray copy = line;
    copy.replace('\t', QByteArray());
    return copy;
}

// line is the reader's count, every line of the file from 1, so the user can find the line in the
// work file.
Notice lineNotice(qint64 line, const QString &what)
{
    return errorNotice(QStringLiteral("Line %1 of the work file %2. Nothing was extracted.").arg(line).arg(what));
}

// A file of a new name in a folder, made as any new file is (0666 less the
// umask), and removed again unless kept.
struct PartFile {
    // Only stores the folder; nothing is made on disk until open.
    explicit PartFile(const QString &folder) : folder(folder) {}
    // The file is closed before it is removed. A part file that was made but never marked kept is
    // removed, so a failed delivery leaves no part file behind.
    ~PartFile()
    {
        if (file.isOpen())
            file.close();
        if (made && !kept)
            QFile::remove(file.fileName());
    }
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Each attempt draws a random 32-bit number written as eight hex digits, so 42 gives
    // ".extract-0000002a.part". NewOnly makes open fail rather than reuse a name that exists, and
    // up to 64 names are tried.
    bool open()
    {
        for (int attempt = 0; attempt < 64; ++attempt) {
            file.setFileName(QDir(folder).filePath(
                QStringLiteral(".extract-%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                made = true;
                return true;
            }
            if (!QFileInfo::exists(file.fileName()))
                return false; // not a name taken: the folder refuses new files
        }
        // After 64 taken names the delivery gives up.
        return false;
    }

    QString folder;
    QFile file;
    // Set only when open created the file, so the destructor removes only a file this object made.
    bool made = false;
    // Set by deliverPass after the rename, so the delivered file is left in place.
    bool kept = false;
};

// input is the path as given; why is the reader's error text.
Notice readError(const QString &input, const QString &why)
{
    return errorNotice(QStringLiteral("The work file \"%1\" cannot be read: %2").arg(input, why));
}

} // namespace

QString driveRoot()
{
    return g_driveRoot.isEmpty() ? QDir::homePath() : g_driveRoot;
}

void setDriveRoot(const QString &folder)
{
    g_driveRoot = folder;
}

QString incompleteMessage()
{
    return QStringLiteral(" Incomplete Pin file! ");
}

// Looks only at the window's entries and reads no file. The first problem found is returned, so
// the user sees one problem at a time.
std::optional<Notice> checkPassEntries(Format format, const PassEntries &entries)
{
    const QString path = trimBlanks(entries.pathText);
    // In "Direct" mode the path box must hold a bulk file: its placeholder text, or blanks alone,
    // count as none. In work-file mode the path is not checked here.
    if (entries.fresh && (path == kPathPlaceholder || path.isEmpty()))
        return passCheck(QStringLiteral("Select Bulk PIN file."), AfterNotice::FocusCsvPicker);
    if (!entries.networkChosen)
        return passCheck(QStringLiteral("Select Network for which PIN is to be Loaded."), AfterNotice::Nothing);
    // leadingNumber gives 0 for a text with no leading digits, so "abc", "" and "0" all ask for a
    // denomination.
    if (entries.denomination.isEmpty() || leadingNumber(entries.denomination) <= 0)
        return passCheck(QStringLiteral("Select PIN denomination"), AfterNotice::FocusDenomination);
    if (entries.quantity.isEmpty() || leadingNumber(entries.quantity) <= 0)
        return passCheck(QStringLiteral("Select quantity of PIN"), AfterNotice::FocusQuantity);
    if (entries.businessName.isEmpty())
        return passCheck(QStringLiteral("Enter Index No. for PIN"), AfterNotice::FocusBusinessName);
    // The literal "Start" is refused, and so is anything wholeNumber refuses, such as "12a" or a
    // 16-digit number.
    if (entries.startText == QStringLiteral("Start") || !wholeNumber(entries.startText))
        return passCheck(QStringLiteral("Enter Start value for PIN Extraction"), AfterNotice::FocusStart);
    if (holdsUnsafeNameCharacter(entries.businessName))
        return passCheck(unsafeBusinessNameMessage(), AfterNotice::FocusBusinessName);
    // The MTN records are written only for the MTN option: with another one
    // chosen the pass would deliver an empty file.
    if (format == Format::Mtn && entries.selectedNetwork != QStringLiteral("MTN"))
        return passCheck(QStringLiteral("Select MTN under \"Select Network\" to extract MTN PINs."),
                         AfterNotice::FocusMtnOption);
    return std::nullopt;
}

// Repeats the number checks of checkPassEntries on the request it is given. Every refusal returns
// at once, and this function writes no file.
PreparedPass preparePass(const PassRequest &request, const QString &input)
{
    PreparedPass pass;
    const std::optional<qint64> start = wholeNumber(request.startText);
    const qint64 quantity = leadingNumber(request.quantity);
    const qint64 denomination = leadingNumber(request.denomination);
    if (!start) {
        pass.refusal = passCheck(QStringLiteral("Enter Start value for PIN Extraction"), AfterNotice::FocusStart);
        return pass;
    }
    if (quantity <= 0 || denomination <= 0) {
        pass.refusal = passCheck(quantity <= 0 ? QStringLiteral("Select quantity of PIN")
                                               : QStringLiteral("Select PIN denomination"),
                                 quantity <= 0 ? AfterNotice::FocusQuantity : AfterNotice::FocusDenomination);
        return pass;
    }
    // isFile is false both for a missing path and for a folder.
    if (!QFileInfo(input).isFile()) {
        pass.refusal = Notice{QStringLiteral("Cannot Extract. No file found.")};
        return pass;
    }
    // A non-empty text from textFileProblem refuses the input, shown ahead of the closing
    // sentence.
    const QString problem = textFileProblem(input);
    if (!problem.isEmpty()) {
        pass.refusal = Notice{problem + QStringLiteral(" Nothing was extracted.")};
        return pass;
    }
    // deliverPass makes the extract folder one level below driveRoot, so driveRoot itself must
    // already exist.
    if (!QFileInfo(request.driveRoot).isDir()) {
        pass.refusal = errorNotice(QStringLiteral("The folder \"%1\" that holds the extract folders does not exist. "
                                                  "Nothing was extracted.")
                                       .arg(QDir::toNativeSeparators(request.driveRoot)));
        return pass;
    }
    // Decides both what the first reading counts and how the second reading numbers its positions.
    const bool everyLine = countsEveryLine(request.format);

    // First reading: the lines that count.
    qint64 valid = 0;
    {
        LineReader reader(LineReader::LineFeed::EndsLine);
        if (!reader.open(input)) {
            pass.refusal = readError(input, reader.error());
            return pass;
        }
        QByteArray line;
        // A line counts when the format counts every line, or when it has at least
        // kShortestRecordLine bytes as read, with tabs and blanks included.
        while (reader.next(line))
            if (everyLine || line.size() >= kShortestRecordLine)
                ++valid;
        // next returning false can mean the end of the file or a read error; the error text tells
        // the two apart.
        if (!reader.error().isEmpty()) {
            pass.refusal = readError(input, reader.error());
            return pass;
        }
    }
    // Start values 0 and 1 both mean the first line; the lines from the
    // start line on, that line included, must cover the quantity.
    const qint64 first = std::max<qint64>(*start, 1);
    // With 60 counted lines, start 11 and quantity 50, the check is 60 - 11 + 1 = 50, which is
    // enough; start 12 leaves 49 and the pass is refused.
    if (valid - first + 1 < quantity) {
        pass.refusal = Notice{incompleteMessage()};
        return pass;
    }

    const QString end = endDate(request.today);
    // The denomination as digits, for example "100". Each record's whole amount, such as "100"
    // from "100.00", must equal it.
    const QByteArray wanted = QByteArray::number(denomination);
    // Holds the network word of the latest record; after the loop it names the output file, so the
    // last record's network gives the name.
    QString networkWord;

    // Second reading: the records.
    LineReader reader(LineReader::LineFeed::EndsLine);
    if (!reader.open(input)) {
        pass.refusal = readError(input, reader.error());
        return pass;
    }
    qint64 position = 0;
    QByteArray line;
    // Stops once quantity records are made, so lines past them are never read or checked.
    while (pass.written < quantity && reader.next(line)) {
        // position counts lines the way the first reading does. For MTN, AIRTEL and 9MOBILE the
        // decrement takes back lines that are shorter than kShortestRecordLine once their tabs are
        // gone; for GLO every line keeps its number.
        ++position;
        const QByteArray tabFree = withoutTabs(line);
        if (!everyLine && tabFree.size() < kShortestRecordLine)
            --position;
        const QByteArray trimmed = trimBlanks(tabFree);
        // Lines that are short after trimming are skipped in every format, GLO included, although
        // for GLO they still took a position. Lines before the start position are skipped without
        // any check.
        if (trimmed.size() < kShortestRecordLine || position < first)
            continue;

        // The reader's own count of every line, so the notices point at the file's line and not at
        // the position.
        const qint64 lineNo = reader.lineNumber();
        const std::optional<RecordFields> fields = splitRecordFields(trimmed);
        if (!fields) {
            pass.refusal = lineNotice(lineNo, QStringLiteral("has fewer than five comma-separated fields"));
            return pass;
        }
        // 17, 16 or 15 characters, as pinLength gives for the format.
        const int needed = pinLength(request.format);
        if (fields->pin.isEmpty()) {
            // What the comma conversion leaves of every record of a bulk file
            // whose lines end with CR LF: the doubled fourth comma empties the
            // PIN field.
            pass.refusal = lineNotice(lineNo, QStringLiteral("has an empty PIN field, as the comma conversion leaves "
                                                             "every record of a bulk file whose lines end with CR "
                                                             "LF; such a file cannot be extracted"));
            return pass;
        }
        // A PIN longer than needed is not refused here.
        if (fields->pin.size() < needed) {
            pass.refusal = lineNotice(lineNo, QStringLiteral("holds a PIN of %1 characters; %2 records need %3")
                                                  .arg(fields->pin.size())
                                                  .arg(formatName(request.format))
                                                  .arg(needed));
            return pass;
        }
        // wholeAmount removes ".00" and leading zeros, so "0100.00" gives "100"; "100.50" gives
        // nothing and refuses the pass.
        const std::optional<QByteArray> amount = wholeAmount(fields->amount);
        if (!amount) {
            pass.refusal = lineNotice(lineNo, QStringLiteral("holds the amount \"%1\", which is not a whole number "
                                                             "of naira")
                                                  .arg(QString::fromLatin1(fields->amount)));
            return pass;
        }
        // This notice carries the product title and sends the focus to the denomination list,
        // where another denomination can be chosen.
        if (*amount != wanted) {
            pass.refusal = Notice{QStringLiteral("Line %1 of the work file holds a voucher of %2, not of the "
                                                 "denomination %3 chosen. Nothing was extracted.")
                                      .arg(lineNo)
                                      .arg(QString::fromLatin1(*amount), request.denomination),
                                  svc::Icon::Exclamation, svc::kProductTitle, AfterNotice::FocusDenomination};
            return pass;
        }
        networkWord = QString::fromLatin1(fields->network);
        // The word becomes part of the output file name.
        if (holdsUnsafeNameCharacter(networkWord)) {
            pass.refusal = lineNotice(lineNo, QStringLiteral("names the network \"%1\", which may not stand in a "
                                                             "file name")
                                                  .arg(networkWord));
            return pass;
        }
        // Records are gathered in memory; nothing is written until deliverPass runs.
        pass.records += formatRecord(request.format, *fields, *amount, end);
        pass.records += "\r\n";
        ++pass.written;
        // The position of this record, counted as start values count, so successMessage can give
        // the next start value.
        pass.lastLine = position;
    }
    if (!reader.error().isEmpty()) {
        pass.refusal = readError(input, reader.error());
        return pass;
    }
    // Reached when the count allowed the quantity but fewer records were made. This happens for
    // GLO, whose count includes short lines that this reading skips, and for lines that were long
    // enough as read but fall short once their tabs or blanks are removed.
    if (pass.written < quantity) {
        pass.refusal = Notice{incompleteMessage()};
        return pass;
    }

    // The day's folder, "Extract-" and the date as dd.mm.yyyy, one level below driveRoot.
    pass.folder = QDir(request.driveRoot).filePath(extractFolderName(request.today));
    const QString name = outputFileName(request.businessName, networkWord, request.denomination, request.quantity);
    pass.outputPath = QDir(pass.folder).filePath(name);
    // exists follows a symbolic link, so a link that points at nothing reports false; isSymLink
    // refuses such a link as well.
    if (QFileInfo::exists(pass.outputPath) || QFileInfo(pass.outputPath).isSymLink()) {
        pass.refusal = Notice{QStringLiteral("The file \"%1\" is already in the folder \"%2\" and may hold PINs "
                                             "handed out before; it is never replaced. Nothing was extracted.")
                                  .arg(name, QDir::toNativeSeparators(pass.folder))};
        return pass;
    }
    return pass;
}

// The record file is written first and the output file second; only the output file is put in
// place without replacing anything.
std::optional<Notice> deliverPass(const PreparedPass &prepared, const QString &recordFile)
{
    const QFileInfo folder(prepared.folder);
    // mkdir makes a single level inside the folder's parent; a folder that already exists is used
    // as it is.
    if (!folder.isDir() && !QDir(folder.absolutePath()).mkdir(folder.fileName()))
        return errorNotice(QStringLiteral("The folder \"%1\" cannot be made. Nothing was extracted.")
                               .arg(QDir::toNativeSeparators(prepared.folder)));

    // QSaveFile writes to a temporary file and replaces recordFile only on commit, so a failed
    // write leaves the earlier record file unchanged. A short write also counts as a failure.
    QSaveFile records(recordFile);
    if (!records.open(QIODevice::WriteOnly) || records.write(prepared.records) != prepared.records.size()
        || !records.commit())
        return errorNotice(QStringLiteral("The file \"%1\" cannot be written: %2. Nothing was extracted.")
                               .arg(recordFile, records.errorString()));

    // Written whole under a name of its own and renamed into place; a rename
    // never replaces an existing file. The file is made as any new file is,
    // so the delivered file has the mode the user's files get.
    PartFile part(prepared.folder);
    // The conditions short-circuit, so a failed open skips the writes. flush empties Qt's buffer
    // and fsync asks the system to put the bytes on disk before the rename gives the file its
    // name.
    if (!part.open() || part.file.write(prepared.records) != prepared.records.size() || !part.file.flush()
        || ::fsync(part.file.handle()) != 0)
        return errorNotice(QStringLiteral("The file \"%1\" cannot be written: %2. Nothing was extracted.")
                               .arg(prepared.outputPath, part.file.errorString()));
    // Closed before the rename, so no handle stays open on the file while it is renamed.
    part.file.close();
    if (!QFile::rename(part.file.fileName(), prepared.outputPath)) {
        // The rename fails when the name is taken, for example by a file that appeared after
        // preparePass checked; that case gets the same notice preparePass gives.
        if (QFileInfo::exists(prepared.outputPath))
            return Notice{QStringLiteral("The file \"%1\" is already in the folder \"%2\" and may hold PINs handed "
                                         "out before; it is never replaced. Nothing was extracted.")
                              .arg(QFileInfo(prepared.outputPath).fileName(),
                                   QDir::toNativeSeparators(prepared.folder))};
        return errorNotice(QStringLiteral("The file \"%1\" cannot be written. Nothing was extracted.")
                               .arg(prepared.outputPath));
    }
    // From here on the destructor leaves the file, which now has the output name.
    part.kept = true;
    return std::nullopt;
}

namespace {

// The result carries only the notice; its counts and paths stay empty.
PassResult refused(const std::optional<Notice> &notice)
{
    PassResult result;
    result.refusal = notice;
    return result;
}

// Copies the counts and the output path of the prepared pass.
PassResult delivered(const PreparedPass &prepared)
{
    PassResult result;
    result.written = prepared.written;
    result.lastLine = prepared.lastLine;
    result.outputPath = prepared.outputPath;
    return result;
}

// Runs after delivery. A missing work file is not a problem, and a failed delete comes back as a
// notice beside a successful result, not as a refusal.
std::optional<Notice> deleteWorkFile(const QString &workFile)
{
    if (!QFileInfo::exists(workFile))
        return std::nullopt;
    const fsops::Result removed = fsops::deleteFile(workFile);
    if (removed)
        return std::nullopt;
    return errorNotice(QStringLiteral("The PINs were delivered, but the work file \"%1\" could not be deleted: %2. "
                                      "Delete it before the next extraction.")
                           .arg(workFile, removed.error));
}

} // namespace

// The work file is deleted only after both prepare and deliver succeed, so a refused pass leaves
// it in place for another try.
PassResult extractFromWorkFile(const PassRequest &request, const QString &workFile, const QString &recordFile)
{
    const PreparedPass prepared = preparePass(request, workFile);
    if (prepared.refusal)
        return refused(prepared.refusal);
    if (auto failed = deliverPass(prepared, recordFile))
        return refused(failed);
    PassResult result = delivered(prepared);
    result.cleanupError = deleteWorkFile(workFile);
    return result;
}

PassResult extractFresh(const ConversionRequest &conversion, const PassRequest &request, const QString &recordFile)
{
    // checkConversion can refuse before anything is touched, and it fills archivePath with where
    // the bulk file will go.
    QString archivePath;
    if (auto refusal = checkConversion(conversion, &archivePath))
        return refused(refusal);

    // The new work file is made beside the old one, which stays as it was
    // until the records are delivered.
    QTemporaryFile fresh(QFileInfo(conversion.workFile).absolutePath() + QStringLiteral("/aPins.XXXXXX.tmp"));
    // open gives the XXXXXX of the template a unique value. The file is closed at once so
    // appendConvertedLines can write it by name, and QTemporaryFile removes it when fresh goes out
    // of scope, so the converted lines do not outlive this call.
    if (!fresh.open())
        return refused(errorNotice(QStringLiteral("A work file cannot be made in \"%1\": %2")
                                          .arg(QFileInfo(conversion.workFile).absolutePath(), fresh.errorString())));
    fresh.close();
    const AppendResult appended = appendConvertedLines(conversion, fresh.fileName());
    if (appended.refusal)
        return refused(appended.refusal);

    // The pass reads the temporary file, so the existing work file plays no part in a Direct
    // extraction.
    const PreparedPass prepared = preparePass(request, fresh.fileName());
    if (prepared.refusal)
        return refused(prepared.refusal);

    // The bulk file is archived before delivery, so a failed move stops the pass before anything
    // is written.
    const fsops::Result moved = fsops::moveFile(conversion.movedFile, archivePath);
    if (!moved)
        return refused(errorNotice(QStringLiteral("The bulk file could not be moved to \"%1\": %2. "
                                                     "Nothing was extracted.")
                                          .arg(archivePath, moved.error)));
    // When delivery fails the bulk file is moved back; if that move also fails, the notice says
    // where the file stays.
    if (auto failed = deliverPass(prepared, recordFile)) {
        const fsops::Result back = fsops::moveFile(archivePath, conversion.movedFile);
        if (!back)
            failed->text += QStringLiteral(" The bulk file stays archived as \"%1\".").arg(archivePath);
        return refused(failed);
    }
    PassResult result = delivered(prepared);
    result.archivePath = archivePath;
    // The earlier work file is deleted only after success; the temporary one is removed when fresh
    // goes out of scope.
    result.cleanupError = deleteWorkFile(conversion.workFile);
    return result;
}

QString successMessage(const PassResult &result)
{
    QString text = QString::number(result.written) + QStringLiteral(" Pins extracted successfully.");
    if (result.written > 0)
        text += QStringLiteral("\n\nThe last line written is line %1; the next start value is %2.")
                    .arg(result.lastLine)
                    .arg(result.lastLine + 1);
    return text;
}

} // namespace extract
