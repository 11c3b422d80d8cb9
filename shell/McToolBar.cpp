/*
 * The toolbar builds one row of fixed-size tool buttons and sunken separators from a list of
 * captions. setButtons tears down the previous row and builds a new one, numbering widgets from 1.
 * A click stores its index before it emits ButtonClick, so a handler can read ButtonIndex.
 */
#include "McToolBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

McToolBar::McToolBar(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 3, 2, 3);
    layout->setSpacing(0);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "McToolBar { background-color: #ECEBE7; border-bottom: 1px solid #B0AFA8; }"
        "QToolButton { border: 1px solid transparent; border-radius: 2px; background: transparent; }"
        "QToolButton:hover { border-color: #8C8B85; background-color: #F8F7F3; }"
        "QToolButton:pressed { background-color: #D8D7D0; }"));
}

void McToolBar::setButtons(const QStringList &buttons)
{
    // The old widgets and layout items are removed first, so setting the list again doesn't add a
    // second row.
    qDeleteAll(m_widgets);
    m_widgets.clear();
    m_buttons = buttons;
    auto *box = static_cast<QHBoxLayout *>(layout());
    while (box->count() > 0)
        delete box->takeAt(0);
    for (int i = 0; i < buttons.size(); ++i) {
        // Separators use up an index too: with the list "File", "", "Print", Print has index 3.
        const int index = i + 1;
        QWidget *widget = nullptr;
        if (buttons.at(i).isEmpty()) {
            auto *separator = new QFrame(this);
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            separator->setFixedSize(6, 25);
            widget = separator;
        } else {
            auto *button = new QToolButton(this);
            // The caption's access key stays with the menu bar's titles; the
            // toolbar shows the caption without it.
            QString caption = buttons.at(i);
            // Example: "&Save && Exit" becomes "Save \x01 Exit", then "Save & Exit", and is set as
            // "Save && Exit", which shows one ampersand and no access key.
            caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            caption.remove(QLatin1Char('&'));
            caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            button->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            button->setFixedSize(105, 25);
            // The buttons never take the keyboard focus from the window's controls.
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QToolButton::clicked, this, [this, index] {
                m_index = index;
                emit ButtonClick(index);
            });
            widget = button;
        }
        widget->setObjectName(QStringLiteral("Button%1").arg(index));
        box->addWidget(widget);
        m_widgets.append(widget);
    }
    box->addStretch(1);
}

QWidget *McToolBar::button(int index) const
{
    // An index outside 1 to the widget count gives null.
    return index >= 1 && index <= m_widgets.size() ? m_widgets.at(index - 1) : nullptr;
}
