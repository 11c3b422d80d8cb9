// The print window's pictures and the range boxes' input, and the output
// dialog's fonts.
#include "Form3.h"
#include "FrmOut.h"
#include "TestSupport.h"
#include "gxbutton.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

class PrintWindowLook : public ::testing::Test {
protected:
    // Unloading the window after each test means the next call to instance() builds a new one.
    void TearDown() override { testing_support::unloadNow<Form3>(); }
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
};

TEST_F(PrintWindowLook, TwoDecorativePicturesAreDrawn)
{
    Form3 &form = Form3::instance();
    auto *quantity = form.findChild<QGroupBox *>(S("Frame3"));
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->title(), S("Quantity Specification"));
    for (const char *name : {"Picture1", "Picture2"}) {
        SCOPED_TRACE(name);
        auto *picture = form.findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(picture, nullptr);
        const QPixmap pixmap = picture->pixmap();
        ASSERT_FALSE(pixmap.isNull());
        // The pixmap must fill its label exactly, neither stretched nor cropped.
        EXPECT_EQ(pixmap.size(), picture->size());
        // Something is drawn: not every pixel is the same.
        const QImage image = pixmap.toImage();
        // Every pixel is compared with the top-left one; a single differing pixel is enough to
        // count as drawn.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; ++y)
            for (int x = 0; x < image.width() && !varied; ++x)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied);
        // Inside the window and covering no control.
        EXPECT_TRUE(form.rect().contains(QRect(picture->mapTo(&form, QPoint(0, 0)), picture->size())));
        const QRect area(picture->mapTo(&form, QPoint(0, 0)), picture->size());
        // Widgets skipped by the overlap check are the picture itself, hidden ones, group boxes
        // and plain frames or lines (a QLabel is a QFrame but still counts), and children of
        // anything other than the form or a group box.
        const auto behind = [&](const QWidget *other) {
            const bool frameOrLine = other->inherits("QGroupBox")
                                     || (qobject_cast<const QFrame *>(other) && !qobject_cast<const QLabel *>(other));
            const QWidget *parent = other->parentWidget();
            // A widget whose parent is neither the form nor a group box belongs to a compound
            // control, whose own rectangle is checked in its place.
            const bool partOfControl = parent != &form && !parent->inherits("QGroupBox");
            return other == picture || !other->isVisibleTo(&form) || frameOrLine || partOfControl;
        };
        for (QWidget *other : form.findChildren<QWidget *>()) {
            // Frames and lines lie behind; the parts of a control count with it.
            if (behind(other))
                continue;
            EXPECT_FALSE(QRect(other->mapTo(&form, QPoint(0, 0)), other->size()).intersects(area))
                << other->objectName().toStdString();
        }
    }
}

// The range boxes take voucher numbers only, typed, pasted or dropped: text
// with anything but digits is refused whole and changes nothing (the boxes'
// own change rules then take digits as they always do).
TEST_F(PrintWindowLook, RangeBoxesTakeDigitsOnly)
{
    Form3 &form = Form3::instance();
    form.show();
    const struct {
        const char *box;
        QString added;
        bool refused;
    } cases[] = {
        {"TextF", S("A-1/'x"), true}, {"TextF", S("2 5"), true}, {"TextF", S("\xbd"), true},
        {"TextT", S("1e5"), true},    {"TextT", S("-1"), true},  {"TextT", S("30' OR '1'='1"), true},
        {"TextF", S("25"), false},    {"TextT", S("7"), false},
    };
    for (const auto &c : cases) {
        // Each case goes through twice, pasted and then dropped, onto a box reset to "5" with the
        // cursor at the end, so an accepted "25" makes "525".
        for (const int way : {1, 2}) { // pasted, dropped
            SCOPED_TRACE(std::string(c.box) + (way == 1 ? " pasted " : " dropped ") + c.added.toStdString());
            auto *edit = form.findChild<QLineEdit *>(QString::fromLatin1(c.box));
            // The box is enabled here so that paste and drop reach it whatever state the window
            // left it in.
            edit->setEnabled(true);
            edit->setText(S("5"));
            edit->setFocus();
            edit->end(false);
            const QString before = edit->text();
            QSignalSpy changes(edit, &QLineEdit::textChanged);
            if (way == 1) {
                testing_support::pasteText(edit, c.added);
            } else {
                testing_support::dropText(edit, c.added);
            }
            if (c.refused) {
                EXPECT_EQ(edit->text(), before);
                EXPECT_EQ(changes.count(), 0);
            } else {
                // For accepted text only a change is required, not an exact result.
                EXPECT_GT(changes.count(), 0);
            }
            // Whatever the case, the box must end up holding digits only.
            for (const QChar ch : edit->text())
                EXPECT_TRUE(ch.isDigit()) << edit->text().toStdString();
        }
    }
    // Typed, each refused key is dropped on its own.
    auto *from = form.findChild<QLineEdit *>(QStringLiteral("TextF"));
    from->setText(S("5"));
    from->end(false);
    // Keys are filtered one at a time: from "x2-" only the 2 is kept, after the existing 5.
    QTest::keyClicks(from, S("x2-"));
    EXPECT_EQ(from->text(), S("52"));
}

TEST(OutputDialogLook, FontsAtTheirDesignSizes)
{
    testing_support::FakeServices services;
    printing::FrmOut dialog(nullptr);
    // Polishing applies the dialog's style before fonts are read; each control is polished again
    // below, since its font can be set at that point.
    dialog.ensurePolished();
    const struct {
        const char *name;
        const char *family;
        double size;
        bool bold;
    } controls[] = {
        {"Frame1", "Tahoma", 9, false},         {"Option1", "Trebuchet MS", 9.75, true},
        {"Option2", "Trebuchet MS", 9.75, true}, {"Option4", "Trebuchet MS", 9.75, true},
        {"gxbutton1", "Trebuchet MS", 9.75, false}, {"gxbutton2", "Trebuchet MS", 9.75, false},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = dialog.findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        widget->ensurePolished();
        EXPECT_EQ(widget->font().family(), S(c.family));
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), c.size);
        EXPECT_EQ(widget->font().bold(), c.bold);
    }
}

} // namespace
