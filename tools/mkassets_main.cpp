// Makes the application folder's pictures, sound, animations, skin and manual.
// Everything is drawn or written here, deterministically, so a rebuild makes
// the same files. Each file is written to a temporary name and renamed into
// place; the database is never touched.
//
//   cardmill-mkassets <application folder> <skin source .qss> <manual source .html>

#include "AviWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <cmath>
#include <functional>
#include <cstdio>

namespace {

// Prints the message to standard error under the tool's name and always returns false, so a caller
// can write "return report(...)" or "ok = report(...)" and stop in one step.
bool report(const QString &message)
{
    std::fprintf(stderr, "cardmill-mkassets: %s\n", qPrintable(message));
    return false;
}

// QSaveFile writes to a temporary file and only commit() renames it over the target. A short write
// or a failed commit therefore leaves any earlier file at that path as it was.
bool saveBytes(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return report(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

// The image is encoded straight onto the QSaveFile. If encoding fails, the function returns before
// commit() and the temporary file is dropped, so no partly encoded picture ever appears under the
// real name.
bool saveJpeg(const QString &path, const QImage &image)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return report(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    QImageWriter writer(&file, "jpg");
    writer.setQuality(92);
    if (!writer.write(image))
        return report(QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString()));
    if (!file.commit())
        return report(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

// An inch is 0.0254 m, so 288 dpi gives 288 / 0.0254 = 11338.58, rounded to 11339 dots per metre.
int dotsPerMeter(double dpi) { return int(std::lround(dpi / 0.0254)); }

// Largest pixel size (down from start) at which text fits the width.
QFont fitFont(QFont font, const QString &text, double width, int start)
{
    // Tries sizes from start downward and keeps the first one whose advance fits. If nothing fits,
    // the loop ends with size 7 set, the smallest it tries, even though the text is still too
    // wide.
    for (int size = start; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

// ---- Network logos -------------------------------------------------------
// The voucher sheets hold each logo in a box of 585 x 570 twips (about
// 0.41 x 0.40 inch); the pictures have that shape and carry 288 dots an inch,
// so they print sharply at their own size.
struct Network {
    const char *file;
    const char *name;
    QColor ground;
    QColor accent;
    // Any value outside 0 to 4 falls to the switch's default case and draws waves.
    int shape; // 0 ring, 1 bars, 2 diamond, 3 arcs, 4 star, 5 waves
};

// The painter's state is saved and restored, so the pen and brush set here do not carry over into
// the caller's drawing. Every shape is scaled by r, half the shorter side of the area. For the 52
// x 48 area drawLogo passes, r is 24.
void drawShape(QPainter &p, int shape, const QRectF &area, const QColor &colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = area.center();
    const double r = std::min(area.width(), area.height()) / 2.0;
    switch (shape) {
    case 0:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, r * 0.28));
        p.drawEllipse(c, r * 0.8, r * 0.8);
        break;
    // The four bars stand on the area's bottom with heights 0.6r, 0.95r, 1.3r and 1.65r. Their
    // left edges step by 0.52r from c.x - r, so the last bar ends at c.x + 0.92r.
    case 1:
        for (int i = 0; i < 4; ++i) {
            const double h = r * (0.6 + 0.35 * i);
            p.drawRect(QRectF(c.x() - r + i * r * 0.52, area.bottom() - h, r * 0.36, h));
        }
        break;
    case 2: {
        QPainterPath path;
        path.moveTo(c.x(), c.y() - r);
        path.lineTo(c.x() + r, c.y());
        path.lineTo(c.x(), c.y() + r);
        path.lineTo(c.x() - r, c.y());
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case 3:
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 3; ++i) {
            p.setPen(QPen(colour, r * 0.16, Qt::SolidLine, Qt::RoundCap));
            const double rr = r * 0.32 * i;
            // drawArc takes angles in sixteenths of a degree, so this draws 90 degrees from 45 to
            // 135, the top of each circle. The circles are centred 0.5r below the middle, and the
            // dot drawn after them sits at that same centre.
            p.drawArc(QRectF(c.x() - rr, c.y() - rr + r * 0.5, 2 * rr, 2 * rr), 45 * 16, 90 * 16);
        }
        p.drawEllipse(QPointF(c.x(), c.y() + r * 0.5), r * 0.12, r * 0.12);
        break;
    case 4: {
        QPainterPath path;
        // The loop places ten points, alternating between the outer radius r and the inner radius
        // 0.42r, 36 degrees apart. It starts at -pi/2, which is straight up because y grows
        // downward.
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = (i % 2) ? r * 0.42 : r;
            const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    default:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, r * 0.2, Qt::SolidLine, Qt::RoundCap));
        for (int row = 0; row < 2; ++row) {
            QPainterPath wave;
            const double y = c.y() - r * 0.3 + row * r * 0.6;
            wave.moveTo(c.x() - r, y);
            wave.cubicTo(c.x() - r * 0.5, y - r * 0.5, c.x() - r * 0.1, y + r * 0.5, c.x() + r * 0.3, y);
            wave.cubicTo(c.x() + r * 0.55, y - r * 0.3, c.x() + r * 0.8, y - r * 0.2, c.x() + r, y);
            p.drawPath(wave);
        }
        break;
    }
    p.restore();
}

// A twip is 1/1440 inch. At 288 dpi the box is 585 / 1440 x 288 = 117 by 570 / 1440 x 288 = 114
// pixels, the size set below. The name's font starts at 30 px and shrinks until the name fits the
// card's width less 14, which is 113 - 14 = 99 px.
QImage drawLogo(const Network &net)
{
    const int width = 117;
    const int height = 114;
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter(288));
    image.setDotsPerMeterY(dotsPerMeter(288));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card(2, 2, width - 4, height - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(net.ground);
    p.drawRoundedRect(card, 14, 14);
    // The emblem in the upper part, the name across the lower part.
    drawShape(p, net.shape, QRectF(width / 2.0 - 26, 12, 52, 48), net.accent);
    const QString name = QString::fromLatin1(net.name);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font = fitFont(font, name, card.width() - 14, 30);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(card.left(), 66, card.width(), 38), Qt::AlignCenter, name);
    p.end();
    return image;
}

bool makeLogos(const QDir &tools)
{
    // One entry per logo: the file name, the name drawn on the card, the background and emblem
    // colours, and a shape index. The loop stops at the first file that fails, and logos written
    // before it stay on disk.
    const Network networks[] = {
        {"mtnS.jpg", "MTN", QColor(0x1F, 0x4E, 0x79), QColor(0xF2, 0xC1, 0x4E), 0},
        {"airtelS.jpg", "AIRTEL", QColor(0x8E, 0x24, 0x3B), QColor(0xF4, 0xD3, 0xD9), 1},
        {"etisalatS.jpg", "9MOBILE", QColor(0x2E, 0x6B, 0x36), QColor(0xC8, 0xE6, 0xC9), 2},
        {"gloS.jpg", "GLO", QColor(0x00, 0x6E, 0x78), QColor(0xB2, 0xEB, 0xF2), 3},
        {"starcommsS.jpg", "STARCOMMS", QColor(0x4A, 0x2C, 0x82), QColor(0xFF, 0xD5, 0x4F), 4},
        {"visafoneS.jpg", "VISAFONE", QColor(0xB5, 0x4A, 0x12), QColor(0xFF, 0xE0, 0xB2), 5},
    };
    for (const Network &net : networks)
        if (!saveJpeg(tools.filePath(QString::fromLatin1(net.file)), drawLogo(net)))
            return false;
    return true;
}

// ---- Lock-screen background ----------------------------------------------
// Fills the client area of the menu window (19110 x 9480 twips).
QImage drawLockBackground()
{
    // At 15 twips per pixel, 19110 x 9480 twips gives 1274 x 632 pixels.
    const int width = 1274;
    const int height = 632;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0.0, QColor(0x10, 0x16, 0x20));
    ground.setColorAt(1.0, QColor(0x02, 0x04, 0x08));
    p.fillRect(image.rect(), ground);
    // Faint diagonal lines for texture.
    p.setPen(QPen(QColor(255, 255, 255, 10), 1));
    // Each line rises at 45 degrees from the bottom edge. Starting at x = -height lets the lines
    // that begin left of the picture still cross its lower-left corner, so the texture covers the
    // whole picture.
    for (int x = -height; x < width; x += 18)
        p.drawLine(x, height, x + height, 0);
    // A soft glow behind the padlock.
    const QPointF centre(width / 2.0, height / 2.0 - 20);
    QRadialGradient glow(centre, 220);
    glow.setColorAt(0.0, QColor(0x3A, 0x6E, 0xA5, 90));
    glow.setColorAt(1.0, QColor(0x3A, 0x6E, 0xA5, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 220, 220);
    // The padlock: a shackle over a rounded body with a keyhole.
    const QColor metal(0xC9, 0xD3, 0xDD);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(metal, 16, Qt::SolidLine, Qt::FlatCap));
    // The shackle's arc is the upper half of a 92 x 100 ellipse whose vertical centre lies 46
    // above the centre point. The two straight legs continue down from that height to -10, just
    // inside the top of the body, which is drawn at -12.
    p.drawArc(QRectF(centre.x() - 46, centre.y() - 96, 92, 100), 0, 180 * 16);
    p.drawLine(QPointF(centre.x() - 46, centre.y() - 46), QPointF(centre.x() - 46, centre.y() - 10));
    p.drawLine(QPointF(centre.x() + 46, centre.y() - 46), QPointF(centre.x() + 46, centre.y() - 10));
    QLinearGradient body(0, centre.y() - 10, 0, centre.y() + 100);
    body.setColorAt(0.0, QColor(0xE3, 0xE8, 0xEE));
    body.setColorAt(1.0, QColor(0x8C, 0x99, 0xA6));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(centre.x() - 74, centre.y() - 12, 148, 112), 14, 14);
    p.setBrush(QColor(0x1A, 0x22, 0x2C));
    p.drawEllipse(QPointF(centre.x(), centre.y() + 30), 13, 13);
    p.drawRect(QRectF(centre.x() - 5, centre.y() + 30, 10, 36));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(QColor(0xA8, 0xB4, 0xC0));
    p.drawText(QRectF(0, centre.y() + 130, width, 40), Qt::AlignCenter, QStringLiteral("Locked"));
    p.end();
    return image;
}

// ---- Alarm sound -----------------------------------------------------------
// About 1.2 s of a two-tone ring: three double beeps, 16-bit mono PCM.
QByteArray makeRing()
{
    // 22050 x 12 / 10 is 26460 samples, which is 1.2 s. That is three 0.4 s periods. Each period
    // holds 0.09 s at 880 Hz, then 0.09 s at 1175 Hz, then 0.22 s of silence.
    const int rate = 22050;
    const int samples = rate * 12 / 10;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    const double beep = 0.09;   // seconds per tone
    const double period = 0.4;  // seconds per double beep
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double inPeriod = std::fmod(t, period);
        double value = 0.0;
        if (inPeriod < 2 * beep) {
            const double freq = inPeriod < beep ? 880.0 : 1175.0;
            const double local = std::fmod(inPeriod, beep);
            // Short fades at each tone's ends keep it free of clicks.
            const double fade = std::min({1.0, local / 0.005, (beep - local) / 0.005});
            value = 0.45 * fade * std::sin(2 * M_PI * freq * t);
        }
        // A peak of 0.45 x 32767 is about 14745, well inside the 16-bit range. Each sample is
        // stored low byte first, as WAV expects.
        const qint16 sample = qint16(std::lround(value * 32767));
        pcm.append(char(sample & 0xFF));
        pcm.append(char((sample >> 8) & 0xFF));
    }
    // These helpers append integers low byte first, the byte order RIFF headers use.
    auto u32 = [](QByteArray &out, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray &out, quint16 v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    QByteArray wav;
    wav.append("RIFF", 4);
    // The RIFF size counts everything after this field. That is 4 bytes for "WAVE", 24 for the fmt
    // chunk with its header, and 8 for the data chunk's header, which make 36, plus the samples.
    // For example, 36 + 52920 = 52956.
    u32(wav, quint32(36 + pcm.size()));
    wav.append("WAVE", 4);
    wav.append("fmt ", 4);
    u32(wav, 16);
    u16(wav, 1);            // PCM
    u16(wav, 1);            // mono
    u32(wav, rate);
    // One channel of 2-byte samples gives 22050 x 2 = 44100 bytes per second.
    u32(wav, rate * 2);     // bytes per second
    u16(wav, 2);            // block align
    u16(wav, 16);           // bits per sample
    wav.append("data", 4);
    u32(wav, quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

// ---- File-copy animation ---------------------------------------------------
// A sheet of paper flies in an arc from an open folder on the left into a
// folder on the right, 20 frames at 12 a second.
void drawFolder(QPainter &p, const QRectF &r, const QColor &colour)
{
    // The back panel has a tab along its top edge, between 38% and 46% of the width. The front
    // panel is drawn afterwards so it covers the back. Its top edge is shifted 3 px left, which
    // slants its sides.
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour.darker(115));
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 6);
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.38, r.top());
    back.lineTo(r.left() + r.width() * 0.46, r.top() + 6);
    back.lineTo(r.right(), r.top() + 6);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(colour);
    QPainterPath front;
    front.moveTo(r.left() - 3, r.top() + 14);
    front.lineTo(r.right() - 3, r.top() + 14);
    front.lineTo(r.right(), r.bottom());
    front.lineTo(r.left(), r.bottom());
    front.closeSubpath();
    p.drawPath(front);
}

// The painter is translated before it rotates, so the sheet turns about its own centre. The fourth
// text line is shorter than the others.
void drawSheet(QPainter &p, const QPointF &centre, double angle)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(QPen(QColor(0x60, 0x6A, 0x75), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-9, -11, 18, 22));
    p.setPen(QPen(QColor(0x4A, 0x7A, 0xB0), 1.4));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(-5, -6 + i * 4), QPointF(i == 3 ? 1 : 5, -6 + i * 4));
    p.restore();
}

// The frames of a clip of the loading windows' animation size: white
// frames, each drawn by draw(painter, frame number).
QList<QImage> drawFrames(int count, const std::function<void(QPainter &, int)> &draw)
{
    // Each frame gets its own painter, which is ended before the image is appended, so no frame is
    // still being painted when it is stored.
    QList<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage image(272, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, f);
        p.end();
        frames.append(image);
    }
    return frames;
}

QList<QImage> drawAnimation()
{
    const QColor folder(0xF0, 0xC0, 0x4A);
    // The lambda holds folder by reference. That works because drawFrames calls it only while this
    // function is still running.
    return drawFrames(20, [&](QPainter &p, int f) {
        const QRectF left(12, 24, 52, 32);
        const QRectF right(208, 24, 52, 32);
        drawFolder(p, left, folder);
        drawFolder(p, right, folder);
        // Frames 0..15 carry the sheet across; 16..19 rest before the loop.
        if (f < 16) {
            // Dividing by 15 makes frame 15 reach t = 1, the right folder's centre, so the sheet
            // travels from x = 38 to x = 234. The sheet rises to y = 10 at mid-flight and tilts
            // from -20 to +20 degrees.
            const double t = f / 15.0;
            const double x = left.center().x() + t * (right.center().x() - left.center().x());
            const double y = 30 - std::sin(M_PI * t) * 20;
            drawSheet(p, QPointF(x, y), -20 + 40 * t);
        }
        // Progress dots under the path.
        for (int i = 0; i < 8; ++i) {
            // Each dot stays lit for two frames. Frames 14 and 15 light the last dot, then frames
            // 16 to 19 light dots 0 and 1 again.
            const bool lit = (f / 2) % 8 == i;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? QColor(0x2F, 0x7D, 0xD1) : QColor(0xD5, 0xDC, 0xE4));
            p.drawEllipse(QPointF(96 + i * 11.5, 52), 2.6, 2.6);
        }
    });
}

// ---- Back-up animation --------------------------------------------------------
// Records leave a database drum on the left and settle in a folder on the
// right while a bar fills beneath, 24 frames at 12 a second.
void drawDrum(QPainter &p, const QRectF &r, double fill)
{
    const QColor body(0x3A, 0x6F, 0xB0);
    // The cap is 22% of the height, 8.8 px for the 40 px drum. The side path runs down the left
    // edge, along the bottom half of an ellipse, and back up the right edge.
    const double cap = r.height() * 0.22;
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body);
    QPainterPath side;
    side.moveTo(r.left(), r.top() + cap / 2);
    side.lineTo(r.left(), r.bottom() - cap / 2);
    side.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    side.lineTo(r.right(), r.top() + cap / 2);
    side.closeSubpath();
    p.drawPath(side);
    // Bands across the drum; the lowest ones light up as the copy proceeds.
    for (int i = 1; i <= 3; ++i) {
        const double y = r.top() + cap / 2 + i * (r.height() - cap) / 4;
        // A band lights once int(fill x 3.999) reaches its number, so band 1 lights from a fill of
        // about 0.25. Over 24 frames that is frame 6, where 6 / 23 x 3.999 = 1.04. A full fill
        // lights all three bands.
        p.setPen(QPen(i <= int(fill * 3.999) ? QColor(0xFF, 0xD3, 0x5C) : body.lighter(130), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(r.left(), y - cap / 2, r.width(), cap), 180 * 16, 180 * 16);
    }
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body.lighter(140));
    // The top ellipse is drawn last, so it sits over the side and the bands.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

QList<QImage> drawBackupAnimation()
{
    const int count = 24;
    return drawFrames(count, [&](QPainter &p, int f) {
        // Dividing by count - 1 gives 0 on the first frame and exactly 1 on the last, so the bar
        // is full at the end.
        const double progress = f / double(count - 1);
        drawDrum(p, QRectF(18, 6, 40, 40), progress);
        drawFolder(p, QRectF(206, 14, 52, 32), QColor(0x8C, 0xC8, 0x6E));
        // Three records in flight, a third of the way apart.
        for (int k = 0; k < 3; ++k) {
            // Doubling progress makes each record cross twice in the clip. The k / 3 offsets keep
            // the three records a third of a crossing apart, and fmod wraps each one back to the
            // left edge.
            const double t = std::fmod(progress * 2 + k / 3.0, 1.0);
            const double x = 64 + t * (214 - 64);
            const double y = 26 - std::sin(M_PI * t) * 14;
            p.setPen(QPen(QColor(0x4A, 0x55, 0x60), 1));
            p.setBrush(QColor(0xF4, 0xF7, 0xFB));
            p.drawRoundedRect(QRectF(x - 8, y - 5, 16, 10), 2, 2);
        }
        p.setPen(QPen(QColor(0xB5, 0xBF, 0xCA), 1));
        p.setBrush(QColor(0xEC, 0xF0, 0xF4));
        p.drawRect(QRectF(70, 50, 132, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2F, 0x9E, 0x5B));
        // The fill sits 1 px inside the 132-wide frame and is at most 130 wide.
        p.drawRect(QRectF(71, 51, 130 * progress, 4));
    });
}

// ---- Manual ------------------------------------------------------------------
// The manual's HTML source laid out on A4 pages. Qt writes the time of
// writing into the file's information block; it is replaced by a fixed date
// of the same length so that the file does not change between builds.
bool makeManual(const QString &source, const QString &target)
{
    // The source is read as UTF-8 and laid out as rich text.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return report(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    const QString html = QString::fromUtf8(in.readAll());

    QByteArray pdf;
    {
        // The braces end the writer's and the buffer's lifetimes before the bytes in pdf are read
        // below.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Recharge Card Printing Manual"));
        writer.setCreator(QStringLiteral("Pelno Cardmill"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(QStringLiteral(
            "h1 { color: #1f4e79; font-size: 22pt; }"
            "h2 { color: #1f4e79; font-size: 14pt; margin-top: 14px; }"
            "th { background-color: #dfe7ef; }"
            "p.sub { font-size: 13pt; color: #444444; }"));
        document.setHtml(html);
        document.print(&writer);
    }
    // Group 1 is the 14-digit time and group 2 is the rest up to the closing parenthesis.
    static const QRegularExpression stamp(QStringLiteral(R"(/CreationDate \(D:([0-9]{14})([^)]*)\))"));
    // Latin-1 maps each byte to one character and back unchanged, so the binary streams inside the
    // PDF survive the round trip.
    QString text = QString::fromLatin1(pdf);
    const auto match = stamp.match(text);
    if (match.hasMatch()) {
        // Keep the form of the time-zone suffix ("Z" or "+hh'mm'"), zeroed.
        QString zone = match.captured(2);
        for (QChar &c : zone)
            if (c.isDigit())
                c = QLatin1Char('0');
        // The new stamp is also 14 digits, so group 2's offset, taken from the original match,
        // still holds after this replace. Because the zeroed zone keeps its length too, the byte
        // offsets elsewhere in the file stay valid.
        text.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("20260101000000"));
        text.replace(match.capturedStart(2), match.capturedLength(2), zone);
        pdf = text.toLatin1();
    }
    return saveBytes(target, pdf);
}

// The skin is copied byte for byte under the target name.
bool copySkin(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return report(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    return saveBytes(target, in.readAll());
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display, the offscreen platform still lets QGuiApplication provide fonts for
    // painting text. A platform that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    // The program name plus three arguments. Wrong usage exits with 2, and any failure later exits
    // with 1.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: cardmill-mkassets <application folder> <skin.qss> <manual.html>\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!QDir().mkpath(folder.filePath(QStringLiteral("tools")))) {
        report(QStringLiteral("cannot create %1").arg(folder.filePath(QStringLiteral("tools"))));
        return 1;
    }
    const QDir tools(folder.filePath(QStringLiteral("tools")));
    QString error;
    // The chain stops at the first failure, and files written before it are kept. The logos, the
    // lock background and the ring go into the tools folder. The animations, skin and manual go
    // into the application folder itself.
    bool ok = makeLogos(tools)
        && saveJpeg(tools.filePath(QStringLiteral("verusk-lckbg.jpg")), drawLockBackground())
        && saveBytes(tools.filePath(QStringLiteral("ringin.wav")), makeRing());
    // report() returns false, so this assignment both prints the AVI writer's message and marks
    // the run as failed.
    if (ok && !app::writeAvi(folder.filePath(QStringLiteral("fc.avi")), drawAnimation(), 12, 24, &error))
        ok = report(error);
    if (ok && !app::writeAvi(folder.filePath(QStringLiteral("filecopy.avi")), drawBackupAnimation(), 12, 24, &error))
        ok = report(error);
    ok = ok && copySkin(args.at(2), folder.filePath(QStringLiteral("Os7.cjstyles")))
        && makeManual(args.at(3), folder.filePath(QStringLiteral("RechargeCardPrintingManual.pdf")));
    return ok ? 0 : 1;
}
