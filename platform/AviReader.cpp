/*
 * Parses an AVI held in memory into a list of frame spans, then decodes single frames to images on
 * demand. load checks the RIFF header, then parseList walks the header lists and fills a Parse
 * record (main header, first video stream, format, 'movi' bounds); a second recursive walk over
 * the 'movi' list collects one span per frame chunk. Only after every check passes are the bytes,
 * spans and geometry stored in the members, which frame and frameInterval read. Each failure goes
 * through fail, which resets every member, so a refused file leaves an empty reader whose isValid
 * is false.
 */
#include "AviReader.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace app {

namespace {

// Frames wider or higher than this are refused: the animation control shows
// small clips, and the limit keeps every size computation far from overflow.
constexpr quint32 kMaxSide = 8192;
constexpr int kMaxDepth = 8; // nesting of LIST chunks

// Little-endian 32-bit read with no bounds check: every caller first proves that four bytes exist
// at this offset, through walk's size check or a minimum chunk size.
quint32 u32At(const QByteArray &data, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 u16At(const QByteArray &data, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
    return quint16(p[0] | (p[1] << 8));
}

// Answers false, instead of reading past the end, when fewer than four bytes remain at the offset.
bool codeAt(const QByteArray &data, qsizetype at, const char *code)
{
    return data.size() - at >= 4 && std::memcmp(data.constData() + at, code, 4) == 0;
}

struct Chunk {
    qsizetype id = 0;    // offset of the four-character code
    qsizetype body = 0;  // offset of the data
    qsizetype size = 0;  // data size as declared
};

// Walks the chunks between begin and end; stops at the first chunk whose
// declared size runs past end. Returns false when that happens.
template <typename Visit>
bool walk(const QByteArray &data, qsizetype begin, qsizetype end, Visit visit)
{
    qsizetype at = begin;
    // Eight bytes hold a chunk's code and size; a shorter remainder ends the walk quietly.
    while (end - at >= 8) {
        Chunk chunk;
        chunk.id = at;
        chunk.body = at + 8;
        chunk.size = qsizetype(u32At(data, at + 4));
        // Keeps each body inside [begin, end), so visitors may read up to chunk.size bytes from
        // chunk.body without further checks.
        if (chunk.size > end - chunk.body)
            return false;
        // A visitor that stops the walk does not count as truncation, so walk still returns true.
        if (!visit(chunk))
            return true;
        // Bodies of odd size are followed by one pad byte: a chunk at 12 with size 5 has its body
        // at 20 and the next chunk at 26.
        at = chunk.body + chunk.size + (chunk.size & 1);
    }
    return true;
}

// Everything the header walk learns. streamIndex counts every 'strl' list, video or not, so
// videoStream is the number that prefixes the stream's frame chunks.
struct Parse {
    bool haveAvih = false;
    quint32 microSecPerFrame = 0;
    bool haveVideo = false;
    int videoStream = -1;
    int streamIndex = 0;
    quint32 scale = 0;
    quint32 rate = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    bool haveFormat = false;
    qsizetype moviBegin = -1;
    qsizetype moviEnd = -1;
    bool truncated = false;
    QString error;
};

bool parseStrl(const QByteArray &data, const Chunk &list, Parse &p)
{
    bool isVideo = false;
    // The walk starts four bytes into the body to skip the list's own 'strl' code.
    bool ok = walk(data, list.body + 4, list.body + list.size, [&](const Chunk &c) {
        if (codeAt(data, c.id, "strh") && c.size >= 32) {
            // Only the first 'vids' header is taken; a 'strf' is read only when it follows a video
            // 'strh' in the same list.
            isVideo = codeAt(data, c.body, "vids") && !p.haveVideo;
            if (isVideo) {
                p.scale = u32At(data, c.body + 20);
                p.rate = u32At(data, c.body + 24);
            }
        } else if (codeAt(data, c.id, "strf") && isVideo) {
            if (c.size < 40) {
                p.error = QStringLiteral("The video format header is too short.");
                return false;
            }
            p.width = qint32(u32At(data, c.body + 4));
            p.height = qint32(u32At(data, c.body + 8));
            p.bitCount = u16At(data, c.body + 14);
            p.compression = u32At(data, c.body + 16);
            p.haveFormat = true;
        }
        return true;
    });
    // A video header without a usable format does not select the stream.
    if (isVideo && p.haveFormat) {
        p.haveVideo = true;
        p.videoStream = p.streamIndex;
    }
    ++p.streamIndex;
    return ok;
}

void parseList(const QByteArray &data, qsizetype begin, qsizetype end, Parse &p, int depth)
{
    // Bounds recursion on deeply nested or self-made LIST chains.
    if (depth > kMaxDepth)
        return;
    const bool whole = walk(data, begin, end, [&](const Chunk &c) {
        if (codeAt(data, c.id, "LIST") && c.size >= 4) {
            if (codeAt(data, c.body, "hdrl")) {
                parseList(data, c.body + 4, c.body + c.size, p, depth + 1);
            } else if (codeAt(data, c.body, "strl")) {
                if (!parseStrl(data, c, p) && p.error.isEmpty())
                    p.error = QStringLiteral("The stream header is damaged.");
            } else if (codeAt(data, c.body, "movi") && p.moviBegin < 0) {
                p.moviBegin = c.body + 4;
                p.moviEnd = c.body + c.size;
            }
        } else if (codeAt(data, c.id, "avih") && c.size >= 40) {
            p.haveAvih = true;
            p.microSecPerFrame = u32At(data, c.body);
        }
        // Stops this level at the first error or truncation, including one found by a nested call.
        return p.error.isEmpty() && !p.truncated;
    });
    if (!whole)
        p.truncated = true;
}

} // namespace

void AviReader::reset()
{
    m_data.clear();
    m_frames.clear();
    m_size = QSize();
    m_topDown = false;
    m_bitsPerPixel = 0;
    m_stride = 0;
    m_fps = 15.0;
    m_error.clear();
}

bool AviReader::fail(const QString &reason)
{
    reset();
    m_error = reason;
    return false;
}

bool AviReader::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The animation file '%1' could not be opened: %2").arg(path, file.errorString()));
    return load(file.readAll());
}

bool AviReader::load(const QByteArray &data)
{
    reset();
    if (data.size() < 12 || !codeAt(data, 0, "RIFF") || !codeAt(data, 8, "AVI "))
        return fail(QStringLiteral("The file is not an AVI file."));
    // A RIFF size larger than the file means a truncated file: read what is
    // there and let the chunk checks below find what is missing.
    const qsizetype riffEnd = std::min<qsizetype>(data.size(), 8 + qsizetype(u32At(data, 4)));

    Parse p;
    parseList(data, 12, riffEnd, p, 0);
    if (!p.error.isEmpty())
        return fail(p.error);
    // A file cut off after its 'movi' list, for example inside 'idx1', is still played.
    if (p.truncated && p.moviBegin < 0)
        return fail(QStringLiteral("The AVI file is truncated."));
    if (!p.haveAvih)
        return fail(QStringLiteral("The AVI file has no main header."));
    if (!p.haveVideo)
        return fail(QStringLiteral("The AVI file has no video stream."));
    if (p.compression != 0)
        return fail(QStringLiteral("The AVI file is compressed; only uncompressed frames can be shown."));
    if (p.bitCount != 24 && p.bitCount != 32)
        return fail(QStringLiteral("The AVI file has %1-bit frames; only 24- and 32-bit frames can be shown.").arg(p.bitCount));
    const bool topDown = p.height < 0;
    const quint32 width = quint32(p.width);
    // Negating in 64 bits keeps the most negative height from overflowing.
    const quint32 height = topDown ? quint32(-qint64(p.height)) : quint32(p.height);
    if (p.width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return fail(QStringLiteral("The AVI file's frame size is invalid."));
    if (p.moviBegin < 0)
        return fail(QStringLiteral("The AVI file holds no frames."));

    // Rows are padded to four bytes: width 3 at 24 bits is 9 bytes, padded to 12. With sides of at
    // most 8192 the frame size stays far below 2^31.
    const qsizetype stride = qsizetype((width * (p.bitCount / 8u) + 3) & ~3u);
    const qsizetype frameBytes = stride * qsizetype(height);
    // Stream 1's frames are the chunks '01db' or '01dc'.
    const QByteArray db = QByteArray::number(p.videoStream).rightJustified(2, '0') + "db";
    const QByteArray dc = QByteArray::number(p.videoStream).rightJustified(2, '0') + "dc";

    // The frames are the stream's chunks in the 'movi' list (also inside
    // 'rec ' lists). An empty chunk repeats the frame before it.
    QList<Span> frames;
    QString frameError;
    // Held in a std::function so the lambda can call itself for nested 'rec ' lists.
    std::function<bool(qsizetype, qsizetype, int)> collect = [&](qsizetype begin, qsizetype end, int depth) {
        return walk(data, begin, end, [&](const Chunk &c) {
            // A LIST at the depth limit is neither entered nor treated as a frame.
            if (codeAt(data, c.id, "LIST") && c.size >= 4 && depth < kMaxDepth) {
                if (!collect(c.body + 4, c.body + c.size, depth + 1))
                    return false;
            } else if (codeAt(data, c.id, db.constData()) || codeAt(data, c.id, dc.constData())) {
                if (c.size == 0) {
                    // An empty chunk before any frame has nothing to repeat and is dropped.
                    if (!frames.isEmpty())
                        frames.append(frames.last());
                } else if (c.size < frameBytes) {
                    frameError = QStringLiteral("A frame of the AVI file is shorter than its format says.");
                    return false;
                } else {
                    // A chunk longer than one frame contributes only its first frameBytes bytes.
                    frames.append(Span{c.body, frameBytes});
                }
            }
            return true;
        });
    };
    const bool complete = collect(p.moviBegin, p.moviEnd, 0);
    if (!frameError.isEmpty())
        return fail(frameError);
    if (!complete)
        return fail(QStringLiteral("The AVI file is truncated."));
    if (frames.isEmpty())
        return fail(QStringLiteral("The AVI file holds no frames."));

    m_data = data;
    m_frames = frames;
    m_size = QSize(int(width), int(height));
    m_topDown = topDown;
    m_bitsPerPixel = p.bitCount;
    m_stride = stride;
    // Example: rate 30000 and scale 1001 give 29.97 frames a second; 66666 microseconds per frame
    // give about 15.
    if (p.scale > 0 && p.rate > 0)
        m_fps = double(p.rate) / double(p.scale);
    else if (p.microSecPerFrame > 0)
        m_fps = 1000000.0 / double(p.microSecPerFrame);
    return true;
}

int AviReader::frameInterval() const
{
    // Example: 29.97 frames a second give 33.37 ms, rounded to 33. Rates above 100 a second clamp
    // to 10 ms, rates below 0.1 a second to 10000 ms.
    const double ms = 1000.0 / m_fps;
    if (!std::isfinite(ms) || ms < 10.0)
        return 10;
    return ms > 10000.0 ? 10000 : int(std::lround(ms));
}

QImage AviReader::frame(int index) const
{
    if (index < 0 || index >= m_frames.size())
        return QImage();
    const Span span = m_frames.at(index);
    const int width = m_size.width();
    const int height = m_size.height();
    const int bytesPerPixel = m_bitsPerPixel / 8;
    QImage image(m_size, QImage::Format_RGB32);
    // load has checked that every span holds frameBytes bytes inside m_data, so all rows read here
    // lie within the data.
    const auto *bits = reinterpret_cast<const uchar *>(m_data.constData() + span.offset);
    for (int y = 0; y < height; ++y) {
        // DIB rows run bottom-up unless the height was negative.
        const int sourceRow = m_topDown ? y : height - 1 - y;
        const uchar *row = bits + m_stride * sourceRow;
        auto *target = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar *px = row + x * bytesPerPixel;
            // Source pixels are in B, G, R order; a 32-bit pixel's fourth byte is skipped.
            target[x] = qRgb(px[2], px[1], px[0]);
        }
    }
    return image;
}

} // namespace app
