// An image control that reacts to a click, as the administrators' window's
// "Log in" and "Close" pictures do.
#pragma once

#include <QLabel>

namespace legacy {

class ImageControl : public QLabel {
    Q_OBJECT
public:
    explicit ImageControl(QWidget *parent = nullptr);

signals:
    // A left button released over the picture after being pressed on it.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace legacy
