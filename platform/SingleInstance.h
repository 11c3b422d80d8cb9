// The test for another running instance of the program.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace app {

// Holds a lock for the application folder while the program runs.
class SingleInstance {
public:
    // name identifies the program (the application folder by default).
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    // True when another live process already holds the lock.
    bool anotherIsRunning();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_tried = false;
    bool m_held = false;
};

} // namespace app
