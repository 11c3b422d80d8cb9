// Painting speed of the button's face: one 120 x 32 face of each of the
// fourteen styles, with a caption, on the style's palette colour; the
// median time per face is the figure to read. Two more runs add a picture
// with its shadow, and the pressed state.
#include "Fonts.h"
#include "GxColor.h"
#include "GxFace.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

gx::FaceSpec faceOf(int style)
{
    gx::FaceSpec spec;
    spec.buttonStyle = style;
    spec.colorScheme = gx::defaultSchemeForStyle(style, 0);
    const gx::Palette p = gx::applyStylePalette(style, spec.colorScheme, {0, 0, false, false});
    spec.backColor = p.backColor;
    spec.foreColor = p.foreColor;
    spec.foreColorHover = p.foreColor;
    spec.showFocusRect = p.showFocusRect;
    spec.caption = QStringLiteral("&Proceed");
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(true);
    spec.font = font;
    spec.parentActive = true;
    return spec;
}

QImage picture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    for (int y = 3; y < 13; ++y)
        for (int x = 1; x < 15; ++x)
            image.setPixel(x, y, qRgb(90, 140, 220));
    return image;
}

void paintLoop(benchmark::State &state, const gx::FaceSpec &spec)
{
    QImage image(120, 32, QImage::Format_RGB32);
    gx::Box last;
    for (auto _ : state) {
        const gx::FaceResult r = gx::paintFace(image, spec, last);
        benchmark::DoNotOptimize(r.layout.caption.left);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_Face(benchmark::State &state)
{
    paintLoop(state, faceOf(int(state.range(0))));
}

void BM_FaceWithShadowedPicture(benchmark::State &state)
{
    gx::FaceSpec spec = faceOf(int(state.range(0)));
    spec.pictureNormal = picture();
    spec.pictureShadow = true;
    paintLoop(state, spec);
}

void BM_FacePressed(benchmark::State &state)
{
    gx::FaceSpec spec = faceOf(int(state.range(0)));
    spec.state = 2;
    spec.mouseIsOver = true;
    spec.mouseIsDown = true;
    spec.hasFocus = true;
    paintLoop(state, spec);
}

BENCHMARK(BM_Face)->DenseRange(0, 13)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FaceWithShadowedPicture)
    ->DenseRange(0, 13)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FacePressed)
    ->DenseRange(0, 13)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Fonts and the application's style (style 13) need an application,
    // not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::loadFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
