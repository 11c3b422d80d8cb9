// The button's own tooltip: a text that wraps at 240 pixels, an optional
// title line with an information, warning or error icon, the standard
// rectangular form or a balloon with a stem pointing at the pointer, a
// background colour of its own, right-to-left layout and a drop shadow.
#pragma once

#include "GxColor.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace gx {

// The widest a line of the tip's text becomes before it wraps.
constexpr int TipMaxWidth = 240;

struct TipSpec {
    QString text;
    QString title;  // shown with its icon only when not empty
    int icon = 0;   // 0 none, 1 information, 2 warning, 3 error
    bool balloon = false;
    bool rightToLeft = false;
    OleColor backColor = 0; // 0 keeps the system's tooltip colour
    QFont font;
};

class TipWindow : public QWidget {
    Q_OBJECT
public:
    // A hidden tip owned by owner (it goes with the owner).
    TipWindow(const TipSpec &spec, QWidget *owner);

    const TipSpec &spec() const { return m_spec; }
    // Shows the tip for a point on the screen: below it, or, for a balloon,
    // with the stem's tip on it. Hides itself after a while.
    void popUp(const QPoint &globalPos);

    // Geometry in the tip's own coordinates, for tests and painting.
    QRect bodyRect() const { return m_body; }
    QRect textRect() const { return m_textRect; }
    QRect titleRect() const { return m_titleRect; }
    QRect iconRect() const { return m_iconRect; }
    bool stemOnTop() const { return m_stemOnTop; }
    // Where the balloon's stem ends.
    QPoint stemTip() const;
    QColor background() const;
    // The tip's outline: a rectangle, or the balloon's rounded body with its stem.
    QPainterPath outline() const;
    // The tip as it is drawn (over whatever was behind it).
    QImage render() const;

    // How long a shown tip stays.
    static int showTime();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layout(bool stemOnTop, int stemX);
    void paintTip(QPainter &p) const;

    TipSpec m_spec;
    QRect m_body;
    QRect m_textRect;
    QRect m_titleRect;
    QRect m_iconRect;
    bool m_stemOnTop = true;
    int m_stemX = 0;
    QPixmap m_behind; // the screen behind the tip, for the shadow
    QTimer m_hideTimer;
};

} // namespace gx
