/*
 * Builds a whole AVI file in memory and can save it. Out appends little-endian fields and gives
 * each chunk a size placeholder that its end call patches later, so begin and end calls must nest
 * like brackets, inner chunks ending before outer ones. encodeAvi checks its input, writes the
 * header list (main header, then a stream list of 'strh' and 'strf'), a 'movi' list of one '00db'
 * chunk per frame made by dibBits, and an 'idx1' index of those chunks. writeAvi passes the bytes
 * to QSaveFile.
 */
#include "AviWriter.h"

#include <QSaveFile>


namespace app {

namespace {

class Out {
public:
    void fourcc(const char *code) { m_data.append(code, 4); }
    void u32(quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_data.append(char((value >> (8 * i)) & 0xFF));
    }
    void u16(quint16 value)
    {
        m_data.append(char(value & 0xFF));
        m_data.append(char((value >> 8) & 0xFF));
    }
    void bytes(const QByteArray &data) { m_data.append(data); }
    // Starts a chunk with a size to be filled in by end(); returns its mark.
    qsizetype begin(const char *code)
    {
        fourcc(code);
        // The mark is the offset of the size field, not of the code.
        const qsizetype mark = m_data.size();
        u32(0);
        return mark;
    }
    void end(qsizetype mark)
    {
        // The size counts only bytes after the size field. A pad byte is added after patching, so
        // it is outside this chunk's size yet inside any enclosing chunk's: a 5-byte body is
        // declared as 5 and followed by one zero.
        const quint32 size = quint32(m_data.size() - mark - 4);
        for (int i = 0; i < 4; ++i)
            m_data[mark + i] = char((size >> (8 * i)) & 0xFF);
        if (size % 2)
            m_data.append('\0');
    }
    qsizetype size() const { return m_data.size(); }
    QByteArray take() { return std::move(m_data); }

private:
    QByteArray m_data;
};

// One frame as a bottom-up DIB: rows padded to four bytes, BGR(A) order.
QByteArray dibBits(const QImage &frame, int bitsPerPixel)
{
    // Converting first lets every input format be read as QRgb scanlines.
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int bytesPerPixel = bitsPerPixel / 8;
    const int stride = (width * bytesPerPixel + 3) & ~3;
    // Zero-filled, so each row's padding bytes are already written.
    QByteArray bits(qsizetype(stride) * height, '\0');
    for (int y = 0; y < height; ++y) {
        // Output row 0 is the image's bottom row, which matches the positive height written into
        // 'strf'.
        const auto *source = reinterpret_cast<const QRgb *>(image.constScanLine(height - 1 - y));
        char *row = bits.data() + qsizetype(stride) * y;
        for (int x = 0; x < width; ++x) {
            row[x * bytesPerPixel + 0] = char(qBlue(source[x]));
            row[x * bytesPerPixel + 1] = char(qGreen(source[x]));
            row[x * bytesPerPixel + 2] = char(qRed(source[x]));
            if (bytesPerPixel == 4)
                row[x * bytesPerPixel + 3] = char(qAlpha(source[x]));
        }
    }
    return bits;
}

} // namespace

QByteArray encodeAvi(const QList<QImage> &frames, int framesPerSecond, int bitsPerPixel, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    if (frames.isEmpty())
        return fail(QStringLiteral("An animation needs at least one frame."));
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return fail(QStringLiteral("Only 24- and 32-bit frames can be written."));
    if (framesPerSecond <= 0)
        return fail(QStringLiteral("The frame rate must be positive."));
    const QSize size = frames.first().size();
    // Also catches a zero or negative width or height.
    if (size.isEmpty())
        return fail(QStringLiteral("The frames are empty."));
    for (const QImage &frame : frames)
        if (frame.size() != size)
            return fail(QStringLiteral("Every frame must have the size of the first."));

    const quint32 width = quint32(size.width());
    const quint32 height = quint32(size.height());
    // Example: width 3 at 24 bits is 9 bytes, padded to 12. A stride divisible by four makes every
    // frame chunk even-sized, so no frame chunk is padded.
    const quint32 stride = (width * quint32(bitsPerPixel / 8) + 3) & ~3u;
    const quint32 frameBytes = stride * height;
    const quint32 count = quint32(frames.size());

    Out out;
    const qsizetype riff = out.begin("RIFF");
    out.fourcc("AVI ");

    const qsizetype hdrl = out.begin("LIST");
    out.fourcc("hdrl");
    const qsizetype avih = out.begin("avih");
    // Integer division: 30 frames a second give 33333 microseconds.
    out.u32(quint32(1000000 / framesPerSecond)); // microseconds per frame
    out.u32(frameBytes * quint32(framesPerSecond)); // max bytes per second
    out.u32(0);                                  // padding granularity
    out.u32(0x10);                               // AVIF_HASINDEX
    out.u32(count);                              // total frames
    out.u32(0);                                  // initial frames
    out.u32(1);                                  // streams
    out.u32(frameBytes);                         // suggested buffer size
    out.u32(width);
    out.u32(height);
    for (int i = 0; i < 4; ++i)
        out.u32(0);
    out.end(avih);

    const qsizetype strl = out.begin("LIST");
    out.fourcc("strl");
    const qsizetype strh = out.begin("strh");
    out.fourcc("vids");
    out.fourcc("DIB ");
    out.u32(0);            // flags
    out.u16(0);            // priority
    out.u16(0);            // language
    out.u32(0);            // initial frames
    out.u32(1);            // scale
    out.u32(quint32(framesPerSecond)); // rate: rate / scale = frames per second
    out.u32(0);            // start
    out.u32(count);        // length in frames
    out.u32(frameBytes);   // suggested buffer size
    out.u32(0xFFFFFFFFu);  // quality: default
    out.u32(0);            // sample size: varies
    out.u16(0);
    out.u16(0);
    // The last two 16-bit fields and the two before them form the frame rectangle: left and top
    // zero, then width and height.
    out.u16(quint16(width));
    out.u16(quint16(height));
    out.end(strh);
    const qsizetype strf = out.begin("strf");
    out.u32(40);           // BITMAPINFOHEADER size
    out.u32(width);
    out.u32(height);       // positive: rows bottom-up
    out.u16(1);            // planes
    out.u16(quint16(bitsPerPixel));
    out.u32(0);            // BI_RGB
    out.u32(frameBytes);
    out.u32(0);
    out.u32(0);
    out.u32(0);
    out.u32(0);
    out.end(strf);
    out.end(strl);
    out.end(hdrl);

    const qsizetype movi = out.begin("LIST");
    // Taken after begin has written the LIST code and size, so this is the offset of 'movi'. The
    // first frame's offset is then 4.
    const qsizetype moviStart = out.size(); // index offsets count from the 'movi' code
    out.fourcc("movi");
    QList<quint32> offsets;
    for (const QImage &frame : frames) {
        offsets.append(quint32(out.size() - moviStart));
        const qsizetype chunk = out.begin("00db");
        out.bytes(dibBits(frame, bitsPerPixel));
        out.end(chunk);
    }
    out.end(movi);

    const qsizetype idx1 = out.begin("idx1");
    // Sixteen bytes an entry: chunk code, key-frame flag, offset and body size.
    for (quint32 offset : offsets) {
        out.fourcc("00db");
        out.u32(0x10); // AVIIF_KEYFRAME
        out.u32(offset);
        out.u32(frameBytes);
    }
    out.end(idx1);
    out.end(riff);
    return out.take();
}

bool writeAvi(const QString &path, const QList<QImage> &frames, int framesPerSecond, int bitsPerPixel,
              QString *error)
{
    const QByteArray data = encodeAvi(frames, framesPerSecond, bitsPerPixel, error);
    // A successful encode always contains the headers, so an empty result means encodeAvi failed
    // and has already set *error.
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it only on commit. Any failure here leaves
    // path untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("'%1' could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace app
