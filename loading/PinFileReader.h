// Reads a PIN text file record by record through a small buffer, so a file
// of any size costs the same memory. Bytes are taken as Latin-1 characters.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace loading {

// A read that failed part-way through the file.
class FileReadError : public std::runtime_error {
public:
    explicit FileReadError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {
    }
    QString description() const { return m_description; }

private:
    QString m_description;
};

class PinFileReader {
public:
    // No real record comes near this; a longer one is read past and
    // reported as oversize, never held whole.
    static constexpr int kMaxRecord = 64 * 1024;

    // Opens the file for reading from its start. False with the system's
    // description in *error when it cannot be opened.
    bool open(const QString &path, QString *error);
    void close();

    // True when no byte is left. Throws FileReadError.
    bool atEnd();
    // The next line without its end: a carriage return, alone or followed
    // by a line feed. Throws FileReadError.
    QString readLine();
    // The next item: up to the next comma or line end, both consumed; an
    // item that begins with a double quote runs to the next double quote
    // (commas and line ends included) and loses its quotes, and anything
    // after the closing quote up to the delimiter is passed over. Throws
    // FileReadError.
    QString readItem();
    // Whether the record just read was longer than kMaxRecord.
    bool lastOversize() const { return m_oversize; }

private:
    bool fill();
    int peek();
    int get();
    void keep(char c);
    void skipLineEnd(); // after a CR: an LF that follows it
    QString take();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    QByteArray m_record;
    bool m_oversize = false;
};

} // namespace loading
