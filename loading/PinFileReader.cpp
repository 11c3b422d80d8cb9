#include "PinFileReader.h"

#include <cstring>

namespace loading {

namespace {
constexpr qint64 kChunk = 64 * 1024;
}

bool PinFileReader::open(const QString &path, QString *error)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    return true;
}

void PinFileReader::close()
{
    m_file.close();
    m_buffer.clear();
    m_pos = 0;
    m_eof = false;
    m_record.clear();
    m_oversize = false;
}

bool PinFileReader::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    if (m_eof || !m_file.isOpen())
        return false;
    m_buffer.resize(kChunk);
    const qint64 got = m_file.read(m_buffer.data(), kChunk);
    if (got < 0) {
        m_buffer.clear();
        m_pos = 0;
        throw FileReadError(m_file.errorString());
    }
    m_buffer.resize(got);
    m_pos = 0;
    if (got == 0) {
        m_eof = true;
        return false;
    }
    return true;
}

int PinFileReader::peek()
{
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos)) : -1;
}

int PinFileReader::get()
{
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos++)) : -1;
}

void PinFileReader::keep(char c)
{
    if (m_record.size() < kMaxRecord)
        m_record.append(c);
    else
        m_oversize = true;
}

void PinFileReader::skipLineEnd()
{
    if (peek() == '\n')
        ++m_pos;
}

QString PinFileReader::take()
{
    QString text = QString::fromLatin1(m_record);
    m_record.clear();
    return text;
}

bool PinFileReader::atEnd()
{
    return !fill();
}

QString PinFileReader::readLine()
{
    m_record.clear();
    m_oversize = false;
    while (fill()) {
        // Copy the run up to the next CR in one step.
        const char *begin = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        const void *cr = memchr(begin, '\r', size_t(available));
        const qsizetype run = cr ? static_cast<const char *>(cr) - begin : available;
        const qsizetype room = qMax<qsizetype>(0, kMaxRecord - m_record.size());
        if (run > room)
            m_oversize = true;
        m_record.append(begin, qMin(run, room));
        m_pos += run;
        if (cr) {
            ++m_pos;
            skipLineEnd();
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
        while ((c = get()) != -1 && c != '"')
            keep(char(c));
        // Pass over what follows the closing quote, up to the delimiter.
        while ((c = get()) != -1) {
            if (c == ',')
                break;
            if (c == '\r') {
                skipLineEnd();
                break;
            }
        }
        return take();
    }
    for (; c != -1; c = get()) {
        if (c == ',')
            break;
        if (c == '\r') {
            skipLineEnd();
            break;
        }
        keep(char(c));
    }
    return take();
}

} // namespace loading
