// The owner-drawn push button of every dialog window.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class gxbutton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int CaptionEffects READ CaptionEffects WRITE setCaptionEffects)

public:
    explicit gxbutton(QWidget *parent = nullptr);
    ~gxbutton() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(int style);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    int CaptionEffects() const { return m_captionEffects; }
    void setCaptionEffects(int effects);

    QSize sizeHint() const override;

signals:
    // Raised by a completed click, Enter, Space or the access key.
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateShortcut();

    QString m_caption = QStringLiteral("gxbutton");
    int m_buttonStyle = 2;
    QColor m_backColor = QColor(0xEC, 0xEB, 0xE7);
    int m_captionEffects = 0;
    bool m_mouseDown = false;
    bool m_spaceDown = false;
    int m_shortcutId = 0;
};
