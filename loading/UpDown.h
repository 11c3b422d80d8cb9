// The spinner beside a range box: an up and a down arrow that raise
// UpClick and DownClick. It keeps no value of its own.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
