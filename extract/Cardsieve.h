// Start-up of the extraction program, the application folder's second
// program, which opens the extraction window directly.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace extract {

// The lock that lets one copy of the extraction program at a time use the
// work file: a lock file beside it in the application folder.
class WorkFileLock {
public:
    explicit WorkFileLock(const QString &folder);
    ~WorkFileLock();
    // True when this copy holds the lock now; false when another live copy
    // holds it or the lock file cannot be made (error() says which).
    bool tryLock();
    QString error() const { return m_error; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
};

// Names the program for the platform: the application name "Pelno Cardmill"
// and no display name of its own, which the platform would add to the title
// of every window and message box.
void nameApplication();

// Makes the application folder the working folder (bulk files are archived
// there), takes the work-file lock, applies the skin when it can and shows
// the extraction window. False, after a message, when another copy runs or
// the lock cannot be taken; the program then ends.
bool startExtractor();
// Lets the lock go (the window's own "&Close" ends the process instead).
void stopExtractor();

} // namespace extract
