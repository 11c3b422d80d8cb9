// A first, plain version of the button: caption, click by mouse, Enter,
// Space and access key. The full owner-drawn faces replace the painting.
#include "gxbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

gxbutton::gxbutton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

gxbutton::~gxbutton() = default;

void gxbutton::setCaption(const QString &caption)
{
    m_caption = caption;
    updateShortcut();
    update();
}

void gxbutton::setButtonStyle(int style)
{
    m_buttonStyle = style;
    update();
}

void gxbutton::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void gxbutton::setCaptionEffects(int effects)
{
    m_captionEffects = effects;
    update();
}

QSize gxbutton::sizeHint() const
{
    return QSize(75, 25);
}

void gxbutton::updateShortcut()
{
    if (m_shortcutId)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    if (!mnemonic.isEmpty())
        m_shortcutId = grabShortcut(mnemonic);
}

bool gxbutton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (static_cast<QShortcutEvent *>(event)->shortcutId() == m_shortcutId && isEnabled()) {
            emit Click();
            return true;
        }
    }
    return QWidget::event(event);
}

void gxbutton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? m_backColor : m_backColor.lighter(110));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    QString text = m_caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    p.drawText(rect(), Qt::AlignCenter, text);
    if (hasFocus())
        p.drawRect(rect().adjusted(3, 3, -4, -4));
}

void gxbutton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_mouseDown = true;
}

void gxbutton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_mouseDown)
        return;
    m_mouseDown = false;
    const QPointF pos = event->position();
    if (pos.x() > 0 && pos.y() > 0 && pos.x() < width() && pos.y() < height())
        emit Click();
}

void gxbutton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Click();
        return;
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            m_spaceDown = true;
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void gxbutton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        emit Click();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
