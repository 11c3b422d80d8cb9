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
    const AppendUndo undo(target);
    LineReader reader(request.separator == Separator::Comma ? LineReader::LineFeed::InLine
                                                            : LineReader::LineFeed::EndsLine);
    if (!reader.open(request.bulkFile)) {
        result.refusal = errorNotice(QStringLiteral("The file \"%1\" cannot be read: %2")
                                         .arg(request.bulkFile, reader.error()));
        return result;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
        result.refusal = errorNotice(QStringLiteral("The work file \"%1\" cannot be written: %2")
                                         .arg(target, out.errorString()));
        undo.undo();
        return result;
    }

    const char separator = separatorChar(request.separator);
    QByteArray pending;
    QByteArray line;
    bool writeFailed = false;
    auto flush = [&] {
        if (!pending.isEmpty() && out.write(pending) != pending.size())
            writeFailed = true;
        pending.clear();
    };
    while (!writeFailed && reader.next(line)) {
        const qsizetype p = fourthSeparator(line, separator);
        if (p == 0)
            continue;
        ++result.lines;
        const QByteArray piece = request.separator == Separator::Comma
                                     ? rewriteCsvLine(line, p)
                                     : rewriteTxtLine(line, p, reader.lineNumber());
        if (isBareLineBreak(piece))
            continue;
        pending += piece;
        pending += "\r\n";
        if (pending.size() >= kWriteChunk)
            flush();
    }
    flush();
    if (!writeFailed && !out.flush())
        writeFailed = true;
    const QString writeError = out.errorString();
    out.close();

    if (!reader.error().isEmpty()) {
        result.refusal = errorNotice(QStringLiteral("The file \"%1\" cannot be read: %2")
                                         .arg(request.bulkFile, reader.error()));
    } else if (writeFailed) {
        result.refusal = errorNotice(QStringLiteral("The work file \"%1\" cannot be written: %2")
                                         .arg(target, writeError));
    } else if (result.lines == 0) {
        result.refusal = Notice{QStringLiteral("No line of the file \"%1\" holds four %2, so it is no bulk PIN file "
                                               "for this conversion. Nothing was converted.")
                                    .arg(request.bulkFile, separatorWord(request.separator))};
    }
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
