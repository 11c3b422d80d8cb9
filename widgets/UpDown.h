// The spinner beside a range box: an up and a down arrow linked to no box.
// Each press raises UpClick or DownClick and the window decides what it
// steps; the spinner keeps no value of its own. The arrow keys press the
// arrows while it has the focus.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);
    // The two arrows, named "Up" and "Down".
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
