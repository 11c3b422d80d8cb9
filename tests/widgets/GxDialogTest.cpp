// A dialog laid out in a .ui file with promoted buttons: the stored values
// arrive through setupUi and the buttons work.
#include "gxbutton.h"
#include "ui_GxDemoDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

using namespace gx;

namespace {

OleColor pixelAt(gxbutton *b, int x, int y)
{
    const QRgb p = b->faceImage().pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

} // namespace

TEST(GxDialog, ButtonsFromTheLayoutFile)
{
    QDialog dialog;
    Ui::GxDemoDialog ui;
    ui.setupUi(&dialog);
    EXPECT_TRUE(ui.gxbutton1->isLoading()) << "stored values until shown";
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    EXPECT_EQ(ui.gxbutton1->ButtonStyle(), 2);
    EXPECT_EQ(ui.gxbutton1->backColorValue(), 0xE7EBEC);
    EXPECT_EQ(ui.gxbutton1->ColorScheme(), 0);
    EXPECT_EQ(ui.gxbutton1->accessKey(), QLatin1Char('p'));
    EXPECT_EQ(ui.gxbutton7->accessKey(), QLatin1Char('x'));
    EXPECT_EQ(pixelAt(ui.gxbutton1, 0, 10), 0x743C00);
    EXPECT_EQ(pixelAt(ui.gxbutton1, 1, 1), 0xC1894D);
    EXPECT_FALSE(ui.gxbutton1->mask().contains(QPoint(0, 0)));

    // Style 13 is drawn by the application's style: it stays style 13 with
    // its stored colour, on a surface of the system face colour.
    EXPECT_EQ(ui.gxbutton6->ButtonStyle(), 13);
    EXPECT_EQ(ui.gxbutton6->backColorValue(), 0);
    EXPECT_EQ(ui.gxbutton6->surfaceBackColor(), systemColor(SysBtnFace));
    // No style stored: style 1 on the system face colour.
    EXPECT_EQ(ui.gxbutton8->ButtonStyle(), 1);
    EXPECT_EQ(ui.gxbutton8->backColorValue(), systemColor(SysBtnFace));
    // Styles 3 and 9 keep their stored (absent: system) colour.
    EXPECT_EQ(pixelAt(ui.gxbutton4, 0, 10), 0x707070);

    QSignalSpy proceed(ui.gxbutton1, &gxbutton::Click);
    QSignalSpy done(ui.gxbutton3, &gxbutton::Click);
    QTest::mouseClick(ui.gxbutton1, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
    QTest::mouseClick(ui.gxbutton3, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(proceed.count(), 2);
    EXPECT_EQ(done.count(), 0) << "disabled";

    // Tab order runs through the buttons; arrows follow it.
    ui.Text1->setFocus();
    QTest::keyClick(ui.Text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui.gxbutton1);
    QTest::keyClick(ui.gxbutton1, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), ui.gxbutton2);
    EXPECT_EQ(pixelAt(ui.gxbutton2, 10, ui.gxbutton2->height() - 2), 0xEE8269);

    // The fourteen styles, each with its stored colours, painted by its own painter.
    const struct {
        int style;
        QPoint at;
        OleColor color;
    } styles[] = {
        {0, {0, 10}, 0xE3E3E3},  {1, {0, 10}, 0xFFFFFF},  {2, {0, 10}, 0x743C00},  {3, {0, 10}, 0x707070},
        {4, {0, 10}, 0xF0F0F0},  {5, {60, 0}, 0xFFFAEE},  {6, {0, 10}, 0xF0F0F0},  {7, {1, 1}, 0xF0F0F0},
        {8, {0, 10}, 0xA87A56},  {9, {1, 10}, 0xFFFFFF},  {10, {0, 10}, 0xAB7D59}, {11, {0, 10}, 0xF0F0F0},
        {12, {0, 10}, 0xF0F0F0},
    };
    for (const auto &s : styles) {
        auto *b = dialog.findChild<gxbutton *>(QStringLiteral("gxbutton%1").arg(10 + s.style));
        ASSERT_NE(b, nullptr) << s.style;
        EXPECT_EQ(b->ButtonStyle(), s.style);
        EXPECT_EQ(b->size(), QSize(120, 32));
        EXPECT_EQ(pixelAt(b, s.at.x(), s.at.y()), s.color) << "style " << s.style;
    }
    auto *themed = dialog.findChild<gxbutton *>(QStringLiteral("gxbutton23"));
    ASSERT_NE(themed, nullptr);
    EXPECT_EQ(themed->ButtonStyle(), 13);
}
