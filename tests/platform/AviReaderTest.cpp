// The AVI writer and reader: frames survive a round trip with their colours
// and orientation, and damaged or foreign files are refused without reading
// outside the data.
#include "AviReader.h"
#include "AviWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using app::AviReader;

namespace {

// Frame i: a solid colour that depends on i, with a red top-left pixel and
// a blue bottom-right one, so a flipped or shifted frame shows.
QImage testFrame(QSize size, int i)
{
    // Format_RGB32 makes pixel() return values that compare directly with qRgb(); the tests use at
    // most 20 frames, so every channel stays within 0..255, e.g. i = 19 gives (190, 105, 97).
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10 * i, 200 - 5 * i, 40 + 3 * i));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(size.width() - 1, size.height() - 1, qRgb(0, 0, 255));
    return image;
}

// Frames are numbered 0..count-1, so frame i read back from a file can be checked against
// testFrame(size, i).
QList<QImage> testFrames(QSize size, int count)
{
    QList<QImage> frames;
    for (int i = 0; i < count; ++i)
        frames.append(testFrame(size, i));
    return frames;
}

// Reads a little-endian 32-bit value at byte offset at, as RIFF stores its sizes and header
// fields; e.g. bytes 28 00 00 00 give 40. There is no bounds check, so callers pass offsets they
// found in data.
quint32 u32At(const QByteArray &data, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Little-endian counterpart of u32At, used to damage or rewrite header fields in place.
void putU32(QByteArray &data, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Offset of the data of the first chunk with this code.
qsizetype chunkData(const QByteArray &data, const char *code)
{
    // Searches the raw bytes for the four-character code, then skips the code and its 32-bit size
    // to reach the chunk's data; returns -1 when the code is absent.
    const qsizetype at = data.indexOf(QByteArray(code, 4));
    return at < 0 ? -1 : at + 8;
}

} // namespace

// One round-trip case: frame size, the bit depth passed to encodeAvi, number of frames and frames
// per second.
struct RoundTrip {
    int width;
    int height;
    int bits;
    int frames;
    int fps;
};

class AviRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(AviRoundTrip, FramesReadBackWithSizeRateAndColours)
{
    const RoundTrip c = GetParam();
    const QSize size(c.width, c.height);
    QString error;
    const QByteArray data = app::encodeAvi(testFrames(size, c.frames), c.fps, c.bits, &error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();

    AviReader reader;
    ASSERT_TRUE(reader.load(data)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.frameCount(), c.frames);
    EXPECT_EQ(reader.frameSize(), size);
    EXPECT_DOUBLE_EQ(reader.framesPerSecond(), double(c.fps));
    // The interval is in whole milliseconds, rounded: 12 fps gives 83.33, so 83; 15 fps gives
    // 66.67, so 67.
    EXPECT_EQ(reader.frameInterval(), int(std::lround(1000.0 / c.fps)));
    for (int i = 0; i < c.frames; ++i) {
        const QImage frame = reader.frame(i);
        ASSERT_EQ(frame.size(), size);
        const QImage expected = testFrame(size, i);
        // Every pixel is compared, so a flipped row order, a shifted row or swapped channels
        // fails; ASSERT stops at the first difference instead of reporting thousands.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(frame.pixel(x, y), expected.pixel(x, y)) << "frame " << i << " at " << x << "," << y;
    }
    // Indexes outside 0..frameCount()-1 give a null image, not a failure or a read past the
    // frames.
    EXPECT_TRUE(reader.frame(-1).isNull());
    EXPECT_TRUE(reader.frame(c.frames).isNull());
}

// Odd widths make rows that need padding to four bytes in 24-bit frames.
INSTANTIATE_TEST_SUITE_P(Sizes, AviRoundTrip,
                         ::testing::Values(RoundTrip{272, 60, 24, 20, 12}, RoundTrip{13, 7, 24, 3, 15},
                                           RoundTrip{13, 7, 32, 3, 25}, RoundTrip{1, 1, 24, 1, 1},
                                           RoundTrip{5, 9, 32, 2, 30}),
                         [](const ::testing::TestParamInfo<RoundTrip> &info) {
                             // Builds names such as 13x7_24bit_3frames; gtest needs a distinct
                             // name for each case, and the five cases differ in size, depth or
                             // count.
                             const RoundTrip &c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_"
                                 + std::to_string(c.bits) + "bit_" + std::to_string(c.frames) + "frames";
                         });

TEST(AviWriter, WritesHeadersAndAnIndexOfKeyFrameChunks)
{
    const int count = 4;
    const QByteArray data = app::encodeAvi(testFrames(QSize(10, 6), count), 12, 24);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(data.left(4), "RIFF");
    // The RIFF size field counts everything after its own 8-byte header.
    EXPECT_EQ(qsizetype(u32At(data, 4)) + 8, data.size());
    EXPECT_EQ(data.mid(8, 4), "AVI ");

    const qsizetype avih = chunkData(data, "avih");
    ASSERT_GT(avih, 0);
    // 1000000 / 12 = 83333 microseconds in integer division.
    EXPECT_EQ(u32At(data, avih), 1000000u / 12);   // microseconds per frame
    // The flags word sits at offset 12 of the main header; 0x10 is the AVI flag that says an idx1
    // index follows.
    EXPECT_EQ(u32At(data, avih + 12) & 0x10, 0x10u); // has an index
    // Offset 16 holds the total frame count; offsets 32 and 36 hold width and height.
    EXPECT_EQ(u32At(data, avih + 16), quint32(count));
    EXPECT_EQ(u32At(data, avih + 32), 10u);
    EXPECT_EQ(u32At(data, avih + 36), 6u);

    const qsizetype strh = chunkData(data, "strh");
    ASSERT_GT(strh, 0);
    EXPECT_EQ(data.mid(strh, 4), "vids");
    // The stream rate divided by its scale gives frames per second, 12 here.
    EXPECT_EQ(u32At(data, strh + 24) / u32At(data, strh + 20), 12u);

    const qsizetype strf = chunkData(data, "strf");
    ASSERT_GT(strf, 0);
    // The stream format starts with a 40-byte BITMAPINFOHEADER; offset 16 is its compression
    // field, 0 for uncompressed RGB.
    EXPECT_EQ(u32At(data, strf), 40u);
    EXPECT_EQ(u32At(data, strf + 16), 0u); // BI_RGB
    // Offset 12 holds planes in the low 16 bits and bits per pixel in the high 16.
    EXPECT_EQ(u32At(data, strf + 12) >> 16, 24u);

    // Index offsets are counted from the "movi" list type, which is why each chunk is found at
    // movi plus the entry's offset.
    const qsizetype movi = data.indexOf("movi");
    const qsizetype idx1 = chunkData(data, "idx1");
    ASSERT_GT(movi, 0);
    ASSERT_GT(idx1, movi);
    // The four bytes before idx1's data are its size: 16 bytes per entry, 64 for four frames.
    ASSERT_EQ(u32At(data, idx1 - 4), quint32(16 * count));
    // 10 pixels at 3 bytes is 30 bytes a row, padded to 32; times 6 rows gives 192 bytes a frame.
    const quint32 frameBytes = 32 * 6; // 10 px * 3 bytes, padded to 32
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = idx1 + 16 * i;
        EXPECT_EQ(data.mid(entry, 4), "00db");
        EXPECT_EQ(u32At(data, entry + 4), 0x10u); // key frame
        const qsizetype chunk = movi + qsizetype(u32At(data, entry + 8));
        EXPECT_EQ(data.mid(chunk, 4), "00db") << "index entry " << i;
        EXPECT_EQ(u32At(data, chunk + 4), frameBytes);
        EXPECT_EQ(u32At(data, entry + 12), frameBytes);
    }
}

TEST(AviWriter, RefusesUnfitInput)
{
    QString error;
    // Only the first call's error text is checked; the others check that no bytes come back for 16
    // bits, 0 fps and frames of two sizes.
    EXPECT_TRUE(app::encodeAvi({}, 12, 24, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(app::encodeAvi(testFrames(QSize(4, 4), 2), 12, 16, &error).isEmpty());
    EXPECT_TRUE(app::encodeAvi(testFrames(QSize(4, 4), 2), 0, 24, &error).isEmpty());
    EXPECT_TRUE(app::encodeAvi({testFrame(QSize(4, 4), 0), testFrame(QSize(5, 4), 1)}, 12, 24, &error).isEmpty());
}

TEST(AviWriter, WritesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.avi"));
    // Writes two 8x8 32-bit frames and reads them back from disk with open() rather than load().
    ASSERT_TRUE(app::writeAvi(path, testFrames(QSize(8, 8), 2), 10, 32));
    AviReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.frameCount(), 2);
    // A folder that does not exist: false, and no file left behind.
    const QString bad = dir.filePath(QStringLiteral("missing/clip.avi"));
    QString error;
    EXPECT_FALSE(app::writeAvi(bad, testFrames(QSize(8, 8), 2), 10, 32, &error));
    EXPECT_FALSE(error.isEmpty());
    // A write that fails leaves no partial file at the target path.
    EXPECT_FALSE(QFile::exists(bad));
}

TEST(AviReader, ReadsTopDownFrames)
{
    QByteArray data = app::encodeAvi(testFrames(QSize(6, 4), 1), 10, 24);
    const qsizetype strf = chunkData(data, "strf");
    // Mark the frame top-down and turn its rows round to match.
    putU32(data, strf + 8, quint32(-4));
    const qsizetype frame = chunkData(data, "00db");
    // 6 pixels at 3 bytes is 18 bytes, padded to 20.
    const int stride = 20;
    QByteArray rows = data.mid(frame, stride * 4);
    for (int y = 0; y < 4; ++y)
        data.replace(frame + y * stride, stride, rows.mid((3 - y) * stride, stride));

    AviReader reader;
    ASSERT_TRUE(reader.load(data)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.frameSize(), QSize(6, 4));
    const QImage image = reader.frame(0);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 3), qRgb(0, 0, 255));
}

TEST(AviReader, TakesTheRateFromTheMainHeaderWhenTheStreamHasNone)
{
    QByteArray data = app::encodeAvi(testFrames(QSize(4, 4), 1), 20, 24);
    const qsizetype strh = chunkData(data, "strh");
    // Zero scale and rate leave the stream with no rate; the reader falls back to the main
    // header's 1000000 / 20 = 50000 microseconds, which is 20 fps and 50 ms.
    putU32(data, strh + 20, 0); // scale
    putU32(data, strh + 24, 0); // rate
    AviReader reader;
    ASSERT_TRUE(reader.load(data));
    EXPECT_DOUBLE_EQ(reader.framesPerSecond(), 20.0);
    EXPECT_EQ(reader.frameInterval(), 50);
}

TEST(AviReader, ReadsFramesWithoutAnIndex)
{
    QByteArray data = app::encodeAvi(testFrames(QSize(4, 4), 3), 10, 24);
    // Cutting at the "idx1" code drops the whole index chunk.
    const qsizetype idx1 = data.indexOf("idx1");
    data.truncate(idx1);
    // The RIFF size is set to the new length so the file is not refused as truncated; frames must
    // then be found by walking the movi list.
    putU32(data, 4, quint32(data.size() - 8));
    AviReader reader;
    ASSERT_TRUE(reader.load(data)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.frameCount(), 3);
}

// Each damaged header is refused with a reason.
TEST(AviReader, RefusesFilesItCannotPlay)
{
    // Each case damages a fresh copy of this valid 4x4, two-frame, 24-bit file.
    const QByteArray good = app::encodeAvi(testFrames(QSize(4, 4), 2), 10, 24);
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
    };
    const Case cases[] = {
        {"not RIFF", [](QByteArray &d) { d[0] = 'X'; }},
        {"not AVI", [](QByteArray &d) { d[8] = 'W'; }},
        {"compressed", [](QByteArray &d) { putU32(d, chunkData(d, "strf") + 16, 0x47504A4D); }},
        {"8-bit", [](QByteArray &d) {
             // Offset 14 of the format is the 16-bit bits-per-pixel field; both bytes are set so
             // it reads 8.
             const qsizetype at = chunkData(d, "strf") + 14;
             d[at] = 8;
             d[at + 1] = 0;
         }},
        {"zero width", [](QByteArray &d) { putU32(d, chunkData(d, "strf") + 4, 0); }},
        {"huge width", [](QByteArray &d) { putU32(d, chunkData(d, "strf") + 4, 0x7FFFFFFF); }},
        {"huge height", [](QByteArray &d) { putU32(d, chunkData(d, "strf") + 8, 0x80000000u); }},
        {"frames shorter than the format", [](QByteArray &d) { putU32(d, chunkData(d, "strf") + 8, 40); }},
        {"no video stream", [](QByteArray &d) { d.replace(chunkData(d, "strh"), 4, "auds"); }},
        {"no main header", [](QByteArray &d) { d.replace(d.indexOf("avih"), 4, "junk"); }},
        {"no frames", [](QByteArray &d) {
             // Every "00db" code is renamed, not just the first, so no frame chunk remains
             // anywhere.
             qsizetype at = 0;
             while ((at = d.indexOf("00db", at)) >= 0)
                 d.replace(at, 4, "JUNK");
         }},
        {"chunk size past the end", [](QByteArray &d) { putU32(d, d.indexOf("00db") + 4, 0x7FFFFFF0); }},
    };
    for (const Case &c : cases) {
        // QByteArray copies on write, so good stays unchanged for the next case.
        QByteArray data = good;
        c.damage(data);
        AviReader reader;
        EXPECT_FALSE(reader.load(data)) << c.what;
        EXPECT_FALSE(reader.errorString().isEmpty()) << c.what;
        // A refused file leaves the reader empty: no frames and a null image even for index 0.
        EXPECT_EQ(reader.frameCount(), 0) << c.what;
        EXPECT_TRUE(reader.frame(0).isNull()) << c.what;
    }
}

TEST(AviReader, RefusesEveryTruncationThatCutsIntoTheFrames)
{
    const QByteArray good = app::encodeAvi(testFrames(QSize(7, 5), 3), 10, 24);
    const qsizetype idx1 = good.indexOf("idx1");
    // Every prefix shorter than the index start ends inside the headers or the frame data; with
    // 7x5 24-bit frames each frame is 24 x 5 = 120 bytes.
    for (qsizetype length = 0; length < idx1; ++length) {
        AviReader reader;
        ASSERT_FALSE(reader.load(good.left(length))) << "length " << length;
        ASSERT_FALSE(reader.errorString().isEmpty());
    }
}

TEST(AviReader, SurvivesRandomBytesAndMutations)
{
    // A fixed seed makes every run produce the same bytes, so a failure can be repeated.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 1999 bytes, so empty and very short inputs are included.
        QByteArray noise(random.bounded(0, 2000), '\0');
        for (char &byte : noise)
            byte = char(random.bounded(256));
        if (round % 2)
            noise.prepend(QByteArray("RIFF\xff\xff\x00\x00" "AVI ", 12));
        AviReader reader;
        EXPECT_FALSE(reader.load(noise));
    }
    // Mutated copies of a valid file may or may not read; they must never
    // read outside the data (the sanitizer build checks that).
    const QByteArray good = app::encodeAvi(testFrames(QSize(9, 5), 3), 10, 32);
    for (int round = 0; round < 2000; ++round) {
        QByteArray data = good;
        // One to five bytes are overwritten at random positions in each copy.
        const int flips = random.bounded(1, 6);
        for (int i = 0; i < flips; ++i)
            data[random.bounded(int(data.size()))] = char(random.bounded(256));
        AviReader reader;
        // Only copies that load are checked: each frame they report must have the reported frame
        // size.
        if (reader.load(data)) {
            for (int i = 0; i < reader.frameCount(); ++i)
                EXPECT_EQ(reader.frame(i).size(), reader.frameSize());
        }
    }
}

TEST(AviReader, ReportsAMissingFile)
{
    AviReader reader;
    EXPECT_FALSE(reader.open(QStringLiteral("/nonexistent/fc.avi")));
    // The reason is checked by a fixed phrase in errorString().
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("could not be opened")));
}
