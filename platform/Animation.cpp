/*
 * Shows an AVI clip in a label. open reads the clip through AviReader and sizes the label to its
 * frames, and a timer then advances one frame per frame interval. showFrame decodes each frame the
 * first time it is needed and keeps the pixmap in m_pixmaps. close stops the timer and drops the
 * reader and the cache, and open always closes first.
 */
#include "Animation.h"

#include "AviReader.h"

#include <QTimer>

namespace app {

Animation::Animation(QWidget *parent)
    : QLabel(parent), m_timer(new QTimer(this))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_reader)
            showFrame((m_frame + 1) % m_reader->frameCount());
    });
}

Animation::~Animation() = default;

bool Animation::open(const QString &path)
{
    // Closing first means a failed open leaves nothing shown, with only m_error set.
    close();
    auto reader = std::make_unique<AviReader>();
    if (!reader->open(path)) {
        m_error = reader->errorString();
        return false;
    }
    m_reader = std::move(reader);
    m_pixmaps = QList<QPixmap>(m_reader->frameCount());
    m_timer->setInterval(m_reader->frameInterval());
    // Like the platform's animation control, the control takes the size of
    // the clip's frames and shows the first frame until it is played.
    resize(m_reader->frameSize());
    showFrame(0);
    return true;
}

void Animation::play()
{
    if (!m_reader)
        return;
    showFrame(0);
    m_timer->start();
}

void Animation::stop()
{
    m_timer->stop();
}

void Animation::close()
{
    stop();
    m_reader.reset();
    m_pixmaps.clear();
    m_frame = 0;
    m_error.clear();
    clear();
}

bool Animation::isOpen() const { return m_reader != nullptr; }
bool Animation::isPlaying() const { return m_timer->isActive(); }
int Animation::frameCount() const { return m_reader ? m_reader->frameCount() : 0; }
int Animation::currentFrame() const { return m_frame; }
QSize Animation::frameSize() const { return m_reader ? m_reader->frameSize() : QSize(); }
int Animation::frameInterval() const { return m_reader ? m_reader->frameInterval() : 0; }

void Animation::showFrame(int index)
{
    // Indexes out of range, and calls while nothing is open, are ignored.
    if (!m_reader || index < 0 || index >= m_reader->frameCount())
        return;
    m_frame = index;
    QPixmap &pixmap = m_pixmaps[index];
    if (pixmap.isNull())
        pixmap = QPixmap::fromImage(m_reader->frame(index));
    setPixmap(pixmap);
}

} // namespace app
