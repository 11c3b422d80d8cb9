// The main window's toolbar: one row of captioned buttons and narrow
// separators, numbered from 1; a click reports the button's index.
#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;

class McToolBar : public QWidget {
    Q_OBJECT
    // One entry per button; an empty entry is a separator.
    Q_PROPERTY(QStringList Buttons READ Buttons WRITE setButtons)

public:
    explicit McToolBar(QWidget *parent = nullptr);

    QStringList Buttons() const { return m_buttons; }
    void setButtons(const QStringList &buttons);
    // The index of the button clicked last (0 before any click).
    int ButtonIndex() const { return m_index; }
    // The button or separator of an index, named "Button<index>".
    QWidget *button(int index) const;

signals:
    void ButtonClick(int index);

private:
    QStringList m_buttons;
    QList<QWidget *> m_widgets;
    int m_index = 0;
};
