/*
 * Splits a file into lines through one buffer that fill() tops up with reads of 262144 bytes, and
 * judges whether a file suits that reading. next() calls fill() whenever the line in hand has no
 * end yet, and fill() first drops the bytes already handed out, so the buffer holds little more
 * than one line and one chunk.
 */
#include "LineReader.h"

#include <QFileInfo>

#include <cstring>

namespace extract {

namespace {
constexpr qint64 kChunk = 1 << 18;
}

LineReader::LineReader(LineFeed lineFeed) : m_lineFeed(lineFeed) {}

bool LineReader::open(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    // Bytes before m_pos belong to lines already handed out. m_scan shifts with them, so the
    // search goes on at the same byte.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_scan -= m_pos;
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + kChunk);
    const qint64 got = m_file.read(m_buffer.data() + old, kChunk);
    if (got < 0) {
        m_error = m_file.errorString();
        m_buffer.resize(old);
        m_atEnd = true;
        return false;
    }
    m_buffer.resize(old + got);
    if (got == 0)
        m_atEnd = true;
    // The byte-order mark test runs once, on the first three bytes. A file shorter than three
    // bytes is marked started at its end without the test.
    if (!m_started && m_buffer.size() >= 3) {
        m_started = true;
        if (std::memcmp(m_buffer.constData(), "\xEF\xBB\xBF", 3) == 0)
            m_pos = m_scan = 3;
    } else if (m_atEnd) {
        m_started = true;
    }
    return got > 0;
}

bool LineReader::next(QByteArray &line)
{
    // The first call reads until the byte-order mark can be judged, so m_pos already lies past it.
    if (!m_started)
        while (!m_started && fill()) {
        }
    const bool lfEnds = m_lineFeed == LineFeed::EndsLine;
    for (;;) {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype i = m_scan;
        while (i < size && data[i] != '\r' && !(lfEnds && data[i] == '\n'))
            ++i;
        if (i < size) {
            if (data[i] == '\r' && i + 1 == size && !m_atEnd) {
                // A CR at the end of the buffer: whether LF follows is not known yet.
                m_scan = i;
                fill();
                continue;
            }
            line = m_buffer.mid(m_pos, i - m_pos);
            qsizetype after = i + 1;
            m_lineEnd = data[i] == '\n' ? LineEnd::Lf : LineEnd::Cr;
            // In InLine mode a lone LF stays in the line, yet an LF right after a CR still joins
            // it as one CrLf end.
            if (data[i] == '\r' && after < size && data[after] == '\n') {
                ++after;
                m_lineEnd = LineEnd::CrLf;
            }
            m_pos = m_scan = after;
            ++m_lineNumber;
            return true;
        }
        // Nothing ends the line yet, so the next search starts past the bytes just searched.
        m_scan = size;
        if (!m_atEnd) {
            fill();
            continue;
        }
        // After a read error the bytes still in hand are not handed out. Otherwise the last bytes
        // form a line with LineEnd::None.
        if (!m_error.isEmpty() || m_pos >= size)
            return false;
        line = m_buffer.mid(m_pos);
        m_lineEnd = LineEnd::None;
        m_pos = m_scan = size;
        ++m_lineNumber;
        return true;
    }
}

QString textFileProblem(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The file \"%1\" was not found.").arg(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
    const QString notText =
        QStringLiteral("The file \"%1\" is not a text file of single-byte characters: it holds %2.").arg(path);
    QByteArray chunk;
    bool first = true;
    while (true) {
        chunk = file.read(kChunk);
        if (chunk.isEmpty())
            break;
        if (first) {
            first = false;
            // Only a UTF-16 byte-order mark at the very start counts here. UTF-16 text without one
            // holds zero bytes beside each ASCII character, so the NUL test below finds it.
            if (chunk.startsWith("\xFF\xFE") || chunk.startsWith("\xFE\xFF"))
                return notText.arg(QStringLiteral("UTF-16 text"));
        }
        if (std::memchr(chunk.constData(), 0, size_t(chunk.size())))
            return notText.arg(QStringLiteral("a NUL byte"));
    }
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
    return QString();
}

} // namespace extract
