/*
 * Turns a left press and release on the picture into Click; releasing outside it, or with another
 * button, emits nothing.
 */
#include "ImageControl.h"

#include <QMouseEvent>

namespace legacy {

ImageControl::ImageControl(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset on every release, so each click needs a fresh press.
    m_pressed = false;
    if (click)
        emit Click();
}

} // namespace legacy
