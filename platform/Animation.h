// The animation control: plays an uncompressed AVI file frame by frame in a
// label, looping, like the loading windows' file-copy animation.
#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>

#include <memory>

class QTimer;

namespace app {

class AviReader;

class Animation : public QLabel {
    Q_OBJECT
public:
    explicit Animation(QWidget *parent = nullptr);
    ~Animation() override;

    // Opens an AVI file; false (and nothing shown) when it cannot be read.
    bool open(const QString &path);
    // Plays from the first frame, looping, until stop() or close().
    void play();
    void stop();
    void close();
    bool isOpen() const;
    bool isPlaying() const;
    int frameCount() const;
    int currentFrame() const;

    // Why the last open() failed; empty after a successful one.
    QString errorString() const { return m_error; }
    // Milliseconds between frames of the open file (0 when none is open).
    int frameInterval() const;
    // Size of the clip's frames; empty when nothing is open.
    QSize frameSize() const;

private:
    void showFrame(int index);

    std::unique_ptr<AviReader> m_reader;
    QTimer *m_timer = nullptr;
    int m_frame = 0;
    QList<QPixmap> m_pixmaps; // decoded frames, filled as they are first shown
    QString m_error;
};

} // namespace app
