/*
 * Reads PIN records through a 64 KiB buffer: fill refills m_buffer whenever m_pos has used it up,
 * and peek, get, readLine and readItem take bytes only through it, so a line or quoted item may
 * span any number of chunks. The first chunk is checked for byte-order marks and every chunk for
 * NUL bytes. Reaching end of file compares the stamp noted at open with fresh stamps of the handle
 * and of the path. Refusals and failed reads all surface as FileReadError, so a caller catches
 * them once for a whole pass; open must succeed before any read.
 */
#include "PinFileReader.h"

#include <QDir>

#include <sys/stat.h>

#include <cstring>

namespace loading {

namespace {

// The buffer never grows past this, whatever the file's size.
constexpr qint64 kChunk = 64 * 1024;

bool startsWith(const QByteArray &bytes, const char *prefix, int length)
{
    return bytes.size() >= length && std::memcmp(bytes.constData(), prefix, size_t(length)) == 0;
}

} // namespace

// Closing first resets the buffer, position and flags, so a reused reader starts again at the
// file's first byte.
bool PinFileReader::open(const QString &path, QString *error)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    m_path = path;
    // The stamp is taken from the handle just opened, so checkUnchanged compares against the very
    // file being read.
    if (!stampOfHandle(&m_opened)) {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be examined.").arg(QDir::toNativeSeparators(path));
        m_file.close();
        return false;
    }
    return true;
}

void PinFileReader::close()
{
    m_file.close();
    m_path.clear();
    m_opened = Stamp();
    m_buffer.clear();
    m_pos = 0;
    m_started = false;
    m_eof = false;
    m_record.clear();
    m_oversize = false;
}

// fstat describes the open file itself, even after its path is renamed or replaced; st_mtim
// carries the nanoseconds too.
bool PinFileReader::stampOfHandle(Stamp *stamp) const
{
    struct stat info;
    if (m_file.handle() < 0 || ::fstat(m_file.handle(), &info) != 0)
        return false;
    *stamp = Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec),
                   quint64(info.st_dev), quint64(info.st_ino)};
    return true;
}

// stat follows the path as it stands now, so a file replaced under the same name shows another
// device or inode.
bool PinFileReader::stampOfPath(Stamp *stamp) const
{
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return false;
    *stamp = Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec),
                   quint64(info.st_dev), quint64(info.st_ino)};
    return true;
}

void PinFileReader::refuse(const QString &why) const
{
    // The %1 in why receives the path, written with the platform's separators.
    throw FileReadError(why.arg(QDir::toNativeSeparators(m_path)));
}

void PinFileReader::checkStart()
{
    // Text in two or four bytes a character would be read as records full
    // of NUL bytes: refused whole, by its byte-order mark.
    if (startsWith(m_buffer, "\xFF\xFE", 2) || startsWith(m_buffer, "\xFE\xFF", 2)
        || startsWith(m_buffer, "\x00\x00\xFE\xFF", 4))
        refuse(QStringLiteral("The file \"%1\" is UTF-16 or UTF-32 text, not a plain PIN text file. "
                              "No voucher was loaded."));
    if (startsWith(m_buffer, "\xEF\xBB\xBF", 3))
        m_pos = 3; // a UTF-8 byte-order mark is not part of the first record
}

void PinFileReader::checkUnchanged()
{
    // A file written, cut short or replaced while it was read would load
    // vouchers that the file, as it stands, does not hold.
    Stamp now;
    Stamp named;
    // Both the handle and the path must still match the stamp noted at open; a failed stat counts
    // as a change.
    if (!stampOfHandle(&now) || !(now == m_opened) || !stampOfPath(&named) || !(named == m_opened))
        refuse(QStringLiteral("The file \"%1\" changed while it was being read. No voucher was loaded; "
                              "load it again once it is complete."));
}

bool PinFileReader::fill()
{
    // Nothing is read while unread bytes remain.
    if (m_pos < m_buffer.size())
        return true;
    // After the end, or after close, no further read is tried.
    if (m_eof || !m_file.isOpen())
        return false;
    m_buffer.resize(kChunk);
    const qint64 got = m_file.read(m_buffer.data(), kChunk);
    if (got < 0) {
        // Clearing the buffer keeps a later call from reading stale bytes after the throw.
        m_buffer.clear();
        m_pos = 0;
        throw FileReadError(m_file.errorString());
    }
    m_buffer.resize(got);
    m_pos = 0;
    // The start is checked on the first read only, an empty first read included; an empty file
    // passes, since no mark fits in zero bytes.
    if (!m_started) {
        m_started = true;
        checkStart();
    }
    // m_eof stops every later read, so checkUnchanged runs once per file.
    if (got == 0) {
        m_eof = true;
        checkUnchanged();
        return false;
    }
    if (std::memchr(m_buffer.constData(), '\0', size_t(got)))
        refuse(QStringLiteral("The file \"%1\" holds NUL bytes: it is not a plain PIN text file. "
                              "No voucher was loaded."));
    // When the chunk held nothing past a skipped mark, the next chunk is read at once.
    return m_pos < m_buffer.size() || fill();
}

int PinFileReader::peek()
{
    // Bytes come back as 0 to 255 and the end as -1, so a 0xFF byte is never taken for the end.
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos)) : -1;
}

int PinFileReader::get()
{
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos++)) : -1;
}

void PinFileReader::keep(char c)
{
    // Bytes past kMaxRecord are dropped but still consumed, so reading goes on up to the
    // delimiter.
    if (m_record.size() < kMaxRecord)
        m_record.append(c);
    else
        m_oversize = true;
}

void PinFileReader::skipLineFeed()
{
    // peek may load the next chunk, so a CR that ends one chunk and an LF that starts the next
    // still make one line end.
    if (peek() == '\n')
        ++m_pos;
}

QString PinFileReader::take()
{
    // Latin-1 maps each byte to exactly one character.
    QString text = QString::fromLatin1(m_record);
    m_record.clear();
    return text;
}

bool PinFileReader::atEnd()
{
    // This can read, and so can throw, but it consumes no byte.
    return !fill();
}

QString PinFileReader::readLine()
{
    // Reset so that lastOversize speaks of this record only.
    m_record.clear();
    m_oversize = false;
    while (fill()) {
        // Copy the run up to the next line end in one step.
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype end = m_pos;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        const qsizetype run = end - m_pos;
        // With 65 530 bytes already kept and a run of 10, room is 6: six bytes are appended, the
        // rest are passed over and the record is marked oversize.
        const qsizetype room = qMax<qsizetype>(0, kMaxRecord - m_record.size());
        if (run > room)
            m_oversize = true;
        m_record.append(data + m_pos, qMin(run, room));
        m_pos = end;
        // A line end lies inside this chunk; otherwise the chunk is used up and the loop refills
        // it to continue the same line. At end of file the text gathered so far is returned, an
        // empty string when nothing was left.
        if (end < size) {
            const char lineEnd = data[m_pos++];
            if (lineEnd == '\r')
                skipLineFeed();
            break;
        }
    }
    return take();
}

QString PinFileReader::readItem()
{
    m_record.clear();
    m_oversize = false;
    int c = get();
    if (c == '"') {
        // The closing quote is not kept; reaching end of file inside the quotes ends the item with
        // what it holds.
        while ((c = get()) != -1 && c != '"')
            keep(char(c));
        // Pass over what follows the closing quote, up to the delimiter.
        while ((c = get()) != -1) {
            if (c == ',' || c == '\n')
                break;
            if (c == '\r') {
                skipLineFeed();
                break;
            }
        }
        return take();
    }
    // An unquoted item keeps any quote inside it as an ordinary byte.
    for (; c != -1; c = get()) {
        if (c == ',' || c == '\n')
            break;
        if (c == '\r') {
            skipLineFeed();
            break;
        }
        keep(char(c));
    }
    return take();
}

} // namespace loading
