// The animation control: opens a clip, shows its first frame, loops through
// the frames at the clip's rate while playing, and refuses a bad file.
#include "Animation.h"
#include "AviWriter.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using app::Animation;

namespace {

// Hue steps 60 degrees per index, so frames 0 to 3 get hues 0, 60, 120 and 180, each a distinct
// colour; the pixel shown on screen then tells which frame is displayed.
QColor frameColour(int i) { return QColor::fromHsv(i * 60, 200, 220); }

class AnimationTest : public ::testing::Test {
protected:
    // Builds a fresh four-frame, 12 x 8 clip for each test, each frame filled with one flat
    // colour; the open test expects a frame interval of 20, which matches 1000 / 50.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QList<QImage> frames;
        for (int i = 0; i < 4; ++i) {
            QImage image(QSize(12, 8), QImage::Format_RGB32);
            image.fill(frameColour(i));
            frames.append(image);
        }
        clip = dir.filePath(QStringLiteral("fc.avi"));
        ASSERT_TRUE(app::writeAvi(clip, frames, 50, 24));
    }

    // Each frame is one flat colour, so any pixel inside the 12 x 8 frame, here (3, 3), identifies
    // the frame.
    static QRgb shownColour(const Animation &animation)
    {
        return animation.pixmap().toImage().pixel(3, 3);
    }

    // Holds the written clip; QTemporaryDir deletes it by default when the fixture is destroyed.
    QTemporaryDir dir;
    QString clip;
};

} // namespace

TEST_F(AnimationTest, OpenShowsTheFirstFrameWithoutPlaying)
{
    Animation animation;
    ASSERT_TRUE(animation.open(clip)) << animation.errorString().toStdString();
    EXPECT_TRUE(animation.isOpen());
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.frameCount(), 4);
    EXPECT_EQ(animation.currentFrame(), 0);
    EXPECT_EQ(animation.frameInterval(), 20);
    EXPECT_EQ(animation.size(), QSize(12, 8));
    EXPECT_EQ(shownColour(animation), frameColour(0).rgb());
}

TEST_F(AnimationTest, PlayAdvancesAndLoops)
{
    Animation animation;
    ASSERT_TRUE(animation.open(clip));
    animation.play();
    EXPECT_TRUE(animation.isPlaying());
    // qWaitFor runs the event loop so the animation's timer can fire, and gives up after
    // kPatience.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation.currentFrame() == 2; }, testing_support::kPatience));
    EXPECT_EQ(shownColour(animation), frameColour(2).rgb());
    // After the last frame it starts over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation.currentFrame() == 3; }, testing_support::kPatience));
    // Seeing frame 3 and then frame 0 proves the clip wraps from the last frame to the first
    // rather than halting at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation.currentFrame() == 0; }, testing_support::kPatience));
    EXPECT_EQ(shownColour(animation), frameColour(0).rgb());

    animation.stop();
    EXPECT_FALSE(animation.isPlaying());
    // Recorded so the wait below can show that the frame stays put once stopped.
    const int stoppedAt = animation.currentFrame();
    // Past three frame times: a running animation would have moved on.
    ASSERT_TRUE(testing_support::runTimersDueWithin(3 * animation.frameInterval()));
    EXPECT_EQ(animation.currentFrame(), stoppedAt);

    // Playing again starts from the first frame.
    animation.play();
    // Checked with no wait, so play() must reset to frame 0 straight away.
    EXPECT_EQ(animation.currentFrame(), 0);
}

TEST_F(AnimationTest, CloseStopsAndClears)
{
    Animation animation;
    ASSERT_TRUE(animation.open(clip));
    animation.play();
    animation.close();
    EXPECT_FALSE(animation.isOpen());
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.frameCount(), 0);
    EXPECT_TRUE(animation.pixmap().isNull());
    animation.play(); // nothing open: stays still
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationTest, RefusesABadFileAndDropsTheOldClip)
{
    Animation animation;
    ASSERT_TRUE(animation.open(clip));
    const QString bad = dir.filePath(QStringLiteral("bad.avi"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The explicit length of 19 (8 header bytes plus 11 text bytes) is needed because the literal
    // holds NUL bytes, which would cut a length taken from the string short.
    file.write("RIFF\x10\x00\x00\x00" "AVI garbage", 19);
    file.close();

    // The failed open also discards the clip that was open before, so nothing stays open or shown.
    EXPECT_FALSE(animation.open(bad));
    EXPECT_FALSE(animation.errorString().isEmpty());
    EXPECT_FALSE(animation.isOpen());
    EXPECT_TRUE(animation.pixmap().isNull());
    animation.play();
    EXPECT_FALSE(animation.isPlaying());

    // A path with no file is refused in the same way.
    EXPECT_FALSE(animation.open(dir.filePath(QStringLiteral("missing.avi"))));
    EXPECT_FALSE(animation.isOpen());
}
