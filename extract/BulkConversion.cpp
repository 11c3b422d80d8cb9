#include "BulkConversion.h"

#include "FileOps.h"
#include "LineReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace extract {

namespace {

constexpr qsizetype kWriteChunk = 1 << 20;

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                                  QFile::encodeName(b).toStdString(), error);
    return !error && same;
}

QString separatorWord(Separator separator)
{
    return separator == Separator::Comma ? QStringLiteral("commas") : QStringLiteral("tabs");
}

LineReader::LineFeed lineFeedOf(Separator separator)
{
    // The comma conversion reads a lone LF as part of a line: a bulk file
    // whose records follow one another on LF line ends is one line to it.
    return separator == Separator::Comma ? LineReader::LineFeed::InLine : LineReader::LineFeed::EndsLine;
}

// Rewrites every line of the bulk file that holds four separators and hands
// each piece the work file gets to take(piece, firstLine), where firstLine
// is the line of the bulk file the piece starts on, counted as an editor
// counts lines (CR LF, a lone CR and a lone LF each end one). Stops early
// when take() returns false. The number of lines rewritten; the reader's
// error() tells whether the reading failed.
template <typename Take>
qint64 rewriteBulkLines(const ConversionRequest &request, LineReader &reader, Take take)
{
    const char separator = separatorChar(request.separator);
    qint64 rewritten = 0;
    qint64 nextLine = 1;
    QByteArray line;
    while (reader.next(line)) {
        const qint64 firstLine = nextLine;
        nextLine += line.count('\n') + (reader.lineEnd() == LineReader::LineEnd::None ? 0 : 1);
        const qsizetype p = fourthSeparator(line, separator);
        if (p == 0)
            continue;
        ++rewritten;
        QByteArray piece;
        if (request.separator == Separator::Comma) {
            // The character the rewrite drops is the LF that ends the last
            // record; a file that ends without one keeps its last record whole.
            const bool kept = reader.lineEnd() == LineReader::LineEnd::None && !line.endsWith('\n');
            piece = rewriteCsvLine(line, p, kept);
        } else {
            piece = rewriteTxtLine(line, p, reader.lineNumber());
        }
        if (isBareLineBreak(piece))
            continue;
        if (!take(piece, firstLine))
            break;
    }
    return rewritten;
}

// A field of a bulk file as a message shows it: its first characters, with
// "..." for the rest of a long one, and every control character written as
// its code in angle brackets ("<01>"), since a message box would show it as
// nothing or break the line at it.
QString shownField(const QByteArray &field)
{
    constexpr qsizetype kShown = 20;
    QString text;
    for (const char c : field.left(kShown)) {
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            text += QStringLiteral("<%1>").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            text += QLatin1Char(c);
    }
    if (field.size() > kShown)
        text += QStringLiteral("...");
    return text;
}

QString problemText(RecordProblem problem, const RecordFields &fields)
{
    switch (problem) {
    case RecordProblem::None: break;
    case RecordProblem::TooFewFields: return QStringLiteral("it has fewer than five comma-separated fields");
    case RecordProblem::EmptyPin: return QStringLiteral("its PIN field, the fifth, is empty");
    case RecordProblem::ShortPin:
        return QStringLiteral("its PIN has %1 characters, fewer than the %2 of the shortest voucher record")
            .arg(fields.pin.size())
            .arg(shortestPinLength());
    case RecordProblem::PinNotDigits: return QStringLiteral("its PIN holds characters other than digits");
    case RecordProblem::AmountNotWhole: {
        const QByteArray amount = trimBlanks(fields.amount);
        bool plain = amount.size() <= 20;
        for (const char c : amount)
            plain = plain && c >= ' ' && c < 0x7f;
        return plain ? QStringLiteral("its amount \"%1\" is not a whole number").arg(QString::fromLatin1(amount))
                     : QStringLiteral("its amount is not a whole number");
    }
    case RecordProblem::UnsafeNetwork:
        return QStringLiteral("its network word \"%1\" may not stand in a file name").arg(shownField(fields.network));
    }
    return QString();
}

// The refusal for the first record of a piece that no extraction can read,
// naming the line of the bulk file it comes from; nothing when every record
// of the piece can be read. Adds the piece's records to *records. A piece
// splits into work-file lines wherever the extraction will split it; its
// line breaks made by the rewrite stand within one line of the bulk file,
// its lone LFs come from the bulk file.
std::optional<Notice> badRecordNotice(const ConversionRequest &request, const QByteArray &piece, qint64 firstLine,
                                      const QString &crLineEnds, qint64 *records)
{
    qint64 line = firstLine;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= piece.size(); ++i) {
        const bool end = i == piece.size();
        if (!end && piece.at(i) != '\r' && piece.at(i) != '\n')
            continue;
        const QByteArray workLine = piece.mid(start, i - start);
        if (isRecordLine(workLine)) {
            ++*records;
            RecordFields fields;
            const RecordProblem problem = recordProblem(workLine, &fields);
            if (problem != RecordProblem::None) {
                QString text = QStringLiteral("Line %1 of the file \"%2\" gives no voucher record that an extraction "
                                              "can read: %3.")
                                   .arg(line)
                                   .arg(request.bulkFile, problemText(problem, fields));
                // The fourth comma of every line is doubled: with CR LF line
                // ends every record is a line of its own and has it.
                if (problem == RecordProblem::EmptyPin && request.separator == Separator::Comma
                    && !crLineEnds.isEmpty())
                    text += QStringLiteral(" The file ends its lines with %1. The comma conversion doubles the "
                                           "fourth comma of every line: it takes bulk files whose records follow a "
                                           "header line on LF line ends, and with %1 line ends each record is a "
                                           "line of its own and loses its PIN field.")
                                .arg(crLineEnds);
                return Notice{text + QStringLiteral(" Nothing was converted.")};
            }
        }
        if (end)
            break;
        if (piece.at(i) == '\r') {
            if (i + 1 < piece.size() && piece.at(i + 1) == '\n')
                ++i;
        } else {
            ++line;
        }
        start = i + 1;
    }
    return std::nullopt;
}

} // namespace

QString noBulkFileMessage()
{
    return QStringLiteral("Selected file has been loaded! Select another.");
}

QString noBusinessNameMessage()
{
    return QStringLiteral("Enter recipiect's business name.");
}

std::optional<Notice> checkConversion(const ConversionRequest &request, QString *archivePath)
{
    if (request.bulkFile.isEmpty())
        return Notice{noBulkFileMessage(), svc::Icon::Exclamation, svc::kProductTitle, AfterNotice::ClearPath};
    if (request.businessName.isEmpty())
        return Notice{noBusinessNameMessage(), svc::Icon::Exclamation, svc::kProductTitle,
                      AfterNotice::FocusBusinessName};
    if (holdsUnsafeNameCharacter(request.businessName))
        return Notice{unsafeBusinessNameMessage(), svc::Icon::Exclamation, svc::kProductTitle,
                      AfterNotice::FocusBusinessName};

    const QString name = archiveName(request.businessName, request.when, request.separator);
    const QString target = QDir(request.archiveFolder).filePath(name);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return Notice{QStringLiteral("The bulk file would be archived as \"%1\" in \"%2\", but a file of that name "
                                     "is already there. Nothing was converted.")
                          .arg(name, QDir::toNativeSeparators(request.archiveFolder))};

    const QString problem = textFileProblem(request.bulkFile);
    if (!problem.isEmpty())
        return Notice{problem + QStringLiteral(" Nothing was converted.")};
    if (QFileInfo::exists(request.workFile) && sameFile(request.bulkFile, request.workFile))
        return Notice{QStringLiteral("The work file \"%1\" cannot be converted into itself. Nothing was converted.")
                          .arg(QFileInfo(request.workFile).fileName())};
    if (request.movedFile != request.bulkFile && !QFileInfo(request.movedFile).isFile())
        return Notice{QStringLiteral("The file \"%1\" was not found. Nothing was converted.").arg(request.movedFile)};
    if (archivePath)
        *archivePath = target;
    return std::nullopt;
}

AppendUndo::AppendUndo(const QString &path) : m_path(path)
{
    const QFileInfo info(path);
    m_existed = info.exists();
    m_size = m_existed ? info.size() : 0;
}

void AppendUndo::undo() const
{
    if (!m_existed) {
        QFile::remove(m_path);
        return;
    }
    QFile file(m_path);
    file.resize(m_size);
}

AppendResult appendConvertedLines(const ConversionRequest &request, const QString &target)
{
    AppendResult result;
    auto readFailure = [&](const LineReader &reader) {
        return errorNotice(QStringLiteral("The file \"%1\" cannot be read: %2").arg(request.bulkFile, reader.error()));
    };

    // First reading: every record the work file would get is checked
    // before the work file is touched.
    {
        LineReader reader(lineFeedOf(request.separator));
        if (!reader.open(request.bulkFile)) {
            result.refusal = readFailure(reader);
            return result;
        }
        std::optional<Notice> bad;
        QString crLineEnds; // "CR LF" or "CR" once a line has ended so
        qint64 records = 0;
        const qint64 lines = rewriteBulkLines(request, reader, [&](const QByteArray &piece, qint64 firstLine) {
            if (crLineEnds.isEmpty() && reader.lineEnd() == LineReader::LineEnd::CrLf)
                crLineEnds = QStringLiteral("CR LF");
            else if (crLineEnds.isEmpty() && reader.lineEnd() == LineReader::LineEnd::Cr)
                crLineEnds = QStringLiteral("CR");
            bad = badRecordNotice(request, piece, firstLine, crLineEnds, &records);
            return !bad;
        });
        if (!reader.error().isEmpty()) {
            result.refusal = readFailure(reader);
            return result;
        }
        if (bad) {
            result.refusal = bad;
            return result;
        }
        if (lines == 0) {
            result.refusal = Notice{QStringLiteral("No line of the file \"%1\" holds four %2, so it is no bulk PIN "
                                                   "file for this conversion. Nothing was converted.")
                                        .arg(request.bulkFile, separatorWord(request.separator))};
            return result;
        }
        // Every extraction, GLO's included, skips the lines shorter than a
        // record line; a work file of such lines gives no voucher.
        if (records == 0) {
            result.refusal = Notice{QStringLiteral("The file \"%1\" gives no voucher record that an extraction can "
                                                   "read: no line it would add to the work file is as long as a "
                                                   "record line (at least %2 characters). Nothing was converted.")
                                        .arg(request.bulkFile, QString::number(kShortestRecordLine))};
            return result;
        }
    }

    // Second reading: the pieces appended to the work file.
    const AppendUndo undo(target);
    LineReader reader(lineFeedOf(request.separator));
    if (!reader.open(request.bulkFile)) {
        result.refusal = readFailure(reader);
        return result;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
        result.refusal = errorNotice(QStringLiteral("The work file \"%1\" cannot be written: %2")
                                         .arg(target, out.errorString()));
        undo.undo();
        return result;
    }
    QByteArray pending;
    bool writeFailed = false;
    auto flush = [&] {
        if (!pending.isEmpty() && out.write(pending) != pending.size())
            writeFailed = true;
        pending.clear();
    };
    result.lines = rewriteBulkLines(request, reader, [&](const QByteArray &piece, qint64) {
        pending += piece;
        pending += "\r\n";
        if (pending.size() >= kWriteChunk)
            flush();
        return !writeFailed;
    });
    flush();
    if (!writeFailed && !out.flush())
        writeFailed = true;
    const QString writeError = out.errorString();
    out.close();

    if (!reader.error().isEmpty())
        result.refusal = readFailure(reader);
    else if (writeFailed)
        result.refusal = errorNotice(QStringLiteral("The work file \"%1\" cannot be written: %2")
                                         .arg(target, writeError));
    if (result.refusal) {
        undo.undo();
        result.lines = 0;
    }
    return result;
}

ConversionResult convertBulkFile(const ConversionRequest &request)
{
    ConversionResult result;
    QString archivePath;
    if (auto refusal = checkConversion(request, &archivePath)) {
        result.refusal = refusal;
        return result;
    }
    const AppendUndo undo(request.workFile);
    const AppendResult appended = appendConvertedLines(request, request.workFile);
    if (appended.refusal) {
        result.refusal = appended.refusal;
        return result;
    }
    const fsops::Result moved = fsops::moveFile(request.movedFile, archivePath);
    if (!moved) {
        undo.undo();
        result.refusal = errorNotice(QStringLiteral("The bulk file could not be moved to \"%1\": %2. "
                                                    "Nothing was converted.")
                                         .arg(archivePath, moved.error));
        return result;
    }
    result.lines = appended.lines;
    result.archivePath = archivePath;
    return result;
}

} // namespace extract
