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
}
