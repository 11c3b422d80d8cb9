// Reads uncompressed AVI files: the first video stream of device-independent
// bitmaps (BI_RGB, 24 or 32 bits a pixel, bottom-up or top-down rows).
// Every size and offset is checked against the file, so a truncated or
// foreign file is refused with a reason instead of being read past its end.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace app {

class AviReader {
public:
    // Reads the whole file and parses it. False (errorString() says why)
    // when the file is missing or is not an AVI this reader can play.
    bool open(const QString &path);
    // Parses an AVI held in memory.
    bool load(const QByteArray &data);

    bool isValid() const { return !m_frames.isEmpty(); }
    QString errorString() const { return m_error; }
    int frameCount() const { return int(m_frames.size()); }
    QSize frameSize() const { return m_size; }
    // Frames per second from the stream header (rate / scale), else from the
    // main header's microseconds per frame; 15 when neither gives one.
    double framesPerSecond() const { return m_fps; }
    // Milliseconds between frames, at least 10.
    int frameInterval() const;
    // The frame as an RGB image (top row first); a null image for an index
    // out of range.
    QImage frame(int index) const;

private:
    struct Span {
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    bool fail(const QString &reason);
    void reset();

    QByteArray m_data;
    QList<Span> m_frames;
    QSize m_size;
    bool m_topDown = false;
    int m_bitsPerPixel = 0;
    qsizetype m_stride = 0;
    double m_fps = 15.0;
    QString m_error;
};

} // namespace app
