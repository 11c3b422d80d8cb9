// Reading the tool's text files line by line, as bytes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace extract {

// Reads a file one line at a time. A line ends at CR LF or at a lone CR,
// and, when the reader is made so, at a lone LF; the line end is not part
// of the line, and the file's last line needs none. A UTF-8 byte-order mark
// at the start of the file is skipped.
class LineReader {
public:
    enum class LineFeed { EndsLine, InLine };
    // How the line last handed out ended: None for a last line without a
    // line end.
    enum class LineEnd { None, CrLf, Cr, Lf };

    explicit LineReader(LineFeed lineFeed);

    // False when the file cannot be opened; error() then says why.
    bool open(const QString &path);
    // The next line; false at the end of the file or on a read error
    // (error() is then set).
    bool next(QByteArray &line);
    // How many lines next() has handed out.
    qint64 lineNumber() const { return m_lineNumber; }
    LineEnd lineEnd() const { return m_lineEnd; }
    QString error() const { return m_error; }

private:
    bool fill();

    LineFeed m_lineFeed;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;  // start of the next line in the buffer
    qsizetype m_scan = 0; // where the search for its end goes on
    bool m_atEnd = false;
    bool m_started = false;
    qint64 m_lineNumber = 0;
    LineEnd m_lineEnd = LineEnd::None;
    QString m_error;
};

// Why a file cannot be read as one of the tool's text files (single-byte
// characters): it is missing or unreadable, holds UTF-16 text, or holds a
// NUL byte. Empty when it can.
QString textFileProblem(const QString &path);

} // namespace extract
