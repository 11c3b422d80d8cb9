// Shows the buttons' dialog on a real display: hover, press and focus them
// by hand. With --states, a second window shows every style in each of its
// states (normal, hot, pressed, checked, default, disabled), side by side.
#include "Fonts.h"
#include "gxbutton.h"
#include "ui_GxDemoDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// A small picture of our own: a voucher card with a stripe, on the mask
// colour.
QImage cardPicture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&image);
    p.setPen(QColor(40, 70, 140));
    p.setBrush(QColor(90, 140, 220));
    p.drawRect(1, 3, 13, 10);
    p.fillRect(2, 6, 12, 2, QColor(250, 200, 40));
    return image;
}

// The states window: one row per style, one column per state.
QWidget *statesWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(QStringLiteral("Button states"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    window->setFont(tahoma);
    auto *grid = new QGridLayout(window);
    grid->setSpacing(6);
    const char *columns[] = {"normal", "hot", "pressed", "checked", "default", "disabled"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(columns[c])), 0, c + 1);
    for (int style = 0; style < 14; ++style) {
        grid->addWidget(new QLabel(QStringLiteral("Style %1").arg(style)), style + 1, 0);
        for (int c = 0; c < 6; ++c) {
            auto *b = new gxbutton(window);
            b->setFixedSize(120, 32);
            // Set as a program sets it at run time, so that each style
            // takes its palette.
            b->finishLoading();
            b->setButtonStyle(style);
            b->setCaption(QStringLiteral("Proceed"));
            if (style == 4 || style == 6 || style == 7)
                b->setPictureNormalImage(cardPicture());
            grid->addWidget(b, style + 1, c + 1);
        }
    }
    return window;
}

// Puts each button of the states window into its column's state once the
// window shows.
void setStates(QWidget *window)
{
    auto *grid = static_cast<QGridLayout *>(window->layout());
    for (int style = 0; style < 14; ++style) {
        for (int c = 0; c < 6; ++c) {
            auto *b = static_cast<gxbutton *>(grid->itemAtPosition(style + 1, c + 1)->widget());
            const QPointF at(10, 10);
            QMouseEvent move(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            switch (c) {
            case 1: QApplication::sendEvent(b, &move); break;
            case 2:
                QApplication::sendEvent(b, &move);
                QApplication::sendEvent(b, &press);
                break;
            case 3:
                b->setMode(1);
                b->setValue(true);
                break;
            case 4: b->setDisplayAsDefault(true); break;
            case 5: b->setButtonEnabled(false); break;
            default: break;
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::loadFonts();
    QDialog dialog;
    Ui::GxDemoDialog ui;
    ui.setupUi(&dialog);
    QObject::connect(ui.gxbutton2, &gxbutton::Click, &dialog, &QDialog::accept);
    // Pictures, a caption effect and tooltips on some of the style buttons.
    for (gxbutton *b : {ui.gxbutton14, ui.gxbutton16, ui.gxbutton17, ui.gxbutton20})
        b->setPictureNormalImage(cardPicture());
    ui.gxbutton15->setCaptionEffects(2);
    ui.gxbutton12->setToolTip_(QStringLiteral("A standard tip whose text wraps at two hundred and forty pixels, "
                                              "as long texts do."));
    ui.gxbutton12->setTooltipTitle(QStringLiteral("Standard"));
    ui.gxbutton12->setToolTipIcon(1);
    ui.gxbutton13->setToolTip_(QStringLiteral("A balloon tip with a warning title."));
    ui.gxbutton13->setTooltipTitle(QStringLiteral("Balloon"));
    ui.gxbutton13->setToolTipIcon(2);
    ui.gxbutton13->setToolTipType(1);
    dialog.show();
    ui.gxbutton1->setFocus();

    QWidget *states = nullptr;
    if (QCoreApplication::arguments().contains(QStringLiteral("--states"))) {
        states = statesWindow();
        dialog.move(10, 10);
        states->move(dialog.frameGeometry().right() + 20, 10);
        states->show();
        // Once the window has settled: its activation returns every button
        // to normal.
        QTimer::singleShot(1000, states, [states] { setStates(states); });
    }
    const int code = application.exec();
    delete states;
    return code;
}
