// Services that the windows reach through small interfaces, so that tests
// can replace them: message boxes, file and folder dialogs, the shell,
// ending the process, the clock and the registry.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace svc {

// The product name; the title of a message box that names none of its own.
inline const QString kProductTitle = QStringLiteral("Pelno Cardmill");

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal message; an empty title shows the product title.
    virtual Answer show(const QString &text, Icon icon, Buttons buttons, const QString &title) = 0;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Asks for an existing file; filter in Qt's "Text (*.txt)" form. Empty
    // when cancelled.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter) = 0;
    // Asks for a folder. Empty when cancelled.
    virtual QString pickFolder(QWidget *parent, const QString &title) = 0;
};

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a document or address with the desktop's handler, asking for a
    // maximised window; failures are ignored.
    virtual void openMaximized(const QString &target) = 0;
    // The same in a window of the handler's normal size.
    virtual void openNormal(const QString &target) = 0;
    // Starts a program; false when it could not be started.
    virtual bool startProgram(const QString &program) = 0;
};

class ProcessService {
public:
    virtual ~ProcessService() = default;
    // Ends the process at once: no window's closing code runs.
    virtual void endNow(int code = 0) = 0;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() const = 0;
};

// One value of the settings store as it is kept: its type and its bytes
// (text in the system's 8-bit encoding, a double word in four bytes, least
// significant first).
struct RegistryValue {
    enum Type { Text = 1, ExpandableText = 2, Binary = 3, DoubleWord = 4 };
    int type = Text;
    QByteArray data;
};

// Read-only look-ups of the settings store that the about box asks for.
class RegistryService {
public:
    virtual ~RegistryService() = default;
    // The value, or nothing when the key cannot be opened or the value read.
    virtual std::optional<RegistryValue> read(const QString &key, const QString &name) const = 0;
};

// The window a message box stands over: the topmost modal window when one
// is open (a box under it could not be reached), else the active window.
QWidget *messageParent();

// The services in use. Each starts as the real one; tests install doubles.
MessageService &messages();
FileDialogService &fileDialogs();
ShellService &shell();
ProcessService &process();
ClockService &clock();
RegistryService &registry();

void setMessages(MessageService *service);   // nullptr restores the real one
void setFileDialogs(FileDialogService *service);
void setShell(ShellService *service);
void setProcess(ProcessService *service);
void setClock(ClockService *service);
void setRegistry(RegistryService *service);

// Shorthand for messages().show(...).
Answer MsgBox(const QString &text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
              const QString &title = QString());

// Opens a document or address through the shell, maximised; failures are
// ignored.
void ShellOpenMaximized(const QString &target);

// Puts a window on top of all others (true) or takes it off, at its place
// and size, showing it without activating it.
void StayOnTop(QWidget *window, bool onTop);

} // namespace svc
