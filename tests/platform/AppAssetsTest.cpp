// The application folder's generated files: the animation plays in our
// reader, the pictures load with the shapes their places need, the sound is
// a valid PCM wave file and the manual is a PDF.
#include "AviReader.h"
#include "Skin.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

QString appFile(const QString &name) { return QDir(QStringLiteral(CARDMILL_APP_DIR)).filePath(name); }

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

} // namespace

TEST(AppAssets, AnimationReadsBack)
{
    app::AviReader reader;
    ASSERT_TRUE(reader.open(appFile(QStringLiteral("fc.avi")))) << reader.errorString().toStdString();
    EXPECT_EQ(reader.frameCount(), 20);
    EXPECT_EQ(reader.frameSize(), QSize(272, 60));
    EXPECT_DOUBLE_EQ(reader.framesPerSecond(), 12.0);
    // White ground in the corner; the folders' yellow in the left folder's
    // front; the flying sheet moves, so two frames differ.
    const QImage first = reader.frame(0);
    EXPECT_EQ(first.pixel(0, 0), qRgb(255, 255, 255));
    const QColor folder = QColor(first.pixel(38, 48));
    EXPECT_GT(folder.red(), 200);
    EXPECT_GT(folder.green(), 150);
    EXPECT_LT(folder.blue(), 120);
    EXPECT_NE(reader.frame(0), reader.frame(8));
}

TEST(AppAssets, LogosAndBackgroundAreJpegPictures)
{
    const char *logos[] = {"mtnS.jpg", "airtelS.jpg", "etisalatS.jpg", "gloS.jpg", "starcommsS.jpg", "visafoneS.jpg"};
    QList<QRgb> grounds;
    for (const char *name : logos) {
        const QString path = appFile(QStringLiteral("tools/") + QLatin1String(name));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "jpeg") << name;
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << name;
        // Near the shape of the voucher logo boxes (585 x 570 twips).
        EXPECT_NEAR(double(image.width()) / image.height(), 585.0 / 570.0, 0.02) << name;
        grounds.append(image.pixel(8, image.height() / 2));
    }
    // Six different grounds.
    for (int i = 0; i < grounds.size(); ++i)
        for (int j = i + 1; j < grounds.size(); ++j)
            EXPECT_NE(grounds[i], grounds[j]) << logos[i] << " / " << logos[j];

    const QImage background(appFile(QStringLiteral("tools/verusk-lckbg.jpg")));
    EXPECT_EQ(background.size(), QSize(1274, 632));
}

TEST(AppAssets, AlarmIsPcmWave)
{
    QFile file(appFile(QStringLiteral("tools/ringin.wav")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(qsizetype(u32At(wav, 4)) + 8, wav.size());
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16At(wav, 20), 1); // PCM
    const quint16 channels = u16At(wav, 22);
    const quint32 rate = u32At(wav, 24);
    const quint16 bits = u16At(wav, 34);
    EXPECT_EQ(u32At(wav, 28), rate * channels * bits / 8);
    EXPECT_EQ(wav.mid(36, 4), "data");
    const quint32 bytes = u32At(wav, 40);
    EXPECT_EQ(qsizetype(bytes) + 44, wav.size());
    const double seconds = double(bytes) / (rate * channels * bits / 8);
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 3.0);
}

TEST(AppAssets, SkinAndManualArePresent)
{
    QFile skin(appFile(QStringLiteral("Os7.cjstyles")));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(skin.readAll());
    EXPECT_TRUE(sheet.contains(QStringLiteral("/* [Normalblack.ini] */")));
    // The owner-drawn button paints itself; the skin leaves it alone.
    EXPECT_FALSE(sheet.contains(QStringLiteral("gxbutton")));

    QFile manual(appFile(QStringLiteral("RechargeCardPrintingManual.pdf")));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QByteArray pdf = manual.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// The skin's black variant darkens the menu bar but leaves the colours that
// windows give their labels through the palette.
TEST(AppAssets, SkinKeepsLabelColours)
{
    QString error;
    ASSERT_TRUE(app::applySkin(appFile(QStringLiteral("Os7.cjstyles")), QStringLiteral("Normalblack.ini"), &error))
        << error.toStdString();
    const QString sheet = qApp->styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("QToolTip")));   // common part
    EXPECT_TRUE(sheet.contains(QStringLiteral("#23272c")));    // the variant

    QLabel label(QStringLiteral("MMMMMMMM"));
    QFont font = label.font();
    font.setPixelSize(24);
    font.setBold(true);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(255, 128, 0));
    label.setPalette(palette);
    label.resize(200, 40);
    const QImage shot = label.grab().toImage();
    int orange = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 128, 0))
                ++orange;
    EXPECT_GT(orange, 20);

    QMenuBar bar;
    bar.addMenu(QStringLiteral("File"));
    bar.resize(200, 30);
    const QImage barShot = bar.grab().toImage();
    EXPECT_EQ(barShot.pixel(190, 5), qRgb(0x23, 0x27, 0x2c));
    qApp->setStyleSheet(QString());
}
