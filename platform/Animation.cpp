// Placeholder until the AVI reader lands: opens nothing.
#include "Animation.h"

#include <QTimer>

namespace app {

class AviReader {};

Animation::Animation(QWidget *parent)
    : QLabel(parent), m_timer(new QTimer(this))
{
}

Animation::~Animation() = default;

bool Animation::open(const QString &)
{
    return false;
}

void Animation::play() {}
void Animation::stop() { m_timer->stop(); }
void Animation::close() { stop(); m_reader.reset(); clear(); }
bool Animation::isOpen() const { return m_reader != nullptr; }
bool Animation::isPlaying() const { return m_timer->isActive(); }
int Animation::frameCount() const { return 0; }
int Animation::currentFrame() const { return m_frame; }
void Animation::showFrame(int) {}

} // namespace app
