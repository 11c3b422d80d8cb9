// Reads a PIN text file record by record through a small buffer, so a file
// of any size costs the same memory. Bytes are taken as Latin-1 characters;
// a UTF-8 byte-order mark at the start is skipped. A file that is not plain
// text (a UTF-16 or UTF-32 byte-order mark, a NUL byte) or that changes while
// it is read is refused with a FileReadError.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace loading {

// A read that failed part-way through the file, or a file that is refused.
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

    // Opens the file for reading from its start and notes its size and
    // modification time. False with the system's description in *error when
    // it cannot be opened.
    bool open(const QString &path, QString *error);
    void close();

    // True when no byte is left. Reaching the end compares the file's size
    // and modification time with those noted at open. Throws FileReadError
    // for a failed read, a refused file, or a file that changed.
    bool atEnd();
    // The next line without its end: a carriage return followed by a line
    // feed, a lone carriage return or a lone line feed. Throws FileReadError.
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
    // What a file is recognised by: its size, its modification time and,
    // for the path, the file it names.
    struct Stamp {
        qint64 size = -1;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &other) const
        {
            return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds
                   && device == other.device && inode == other.inode;
        }
    };
    bool stampOfHandle(Stamp *stamp) const;
    bool stampOfPath(Stamp *stamp) const;
    void checkStart();
    void checkUnchanged();

    bool fill();
    int peek();
    int get();
    void keep(char c);
    void skipLineFeed(); // after a CR: an LF that follows it
    QString take();
    [[noreturn]] void refuse(const QString &why) const;

    QFile m_file;
    QString m_path;
    Stamp m_opened;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_started = false; // the start of the file has been looked at
    bool m_eof = false;
    bool m_checked = false; // the end has been compared with the start
    QByteArray m_record;
    bool m_oversize = false;
};

} // namespace loading
