/*
 * Real, desktop-backed implementations of the program's services for dialogs, messages, opening
 * targets, ending the process, the clock and the registry. Each sits in a Slot next to an optional
 * override pointer. The accessors such as messages() return the override when one is set and the
 * real object otherwise, and the set functions install or clear that pointer. MsgBox,
 * ShellOpenMaximized and StayOnTop are helpers that go through these accessors or act on windows
 * directly.
 */
#include "Services.h"

#include "AppDb.h"
#include "FileDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QUrl>
#include <QWidget>

#include <cstdlib>

namespace svc {

namespace {

class RealMessages : public MessageService {
public:
    Answer show(const QString &text, Icon icon, Buttons buttons, const QString &title) override
    {
        // Parented to the modal dialog or active window, so the box stays above whatever the user
        // is working in.
        QMessageBox box(messageParent());
        box.setText(text);
        box.setWindowTitle(title.isEmpty() ? kProductTitle : title);
        switch (icon) {
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::None: break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        case Buttons::AbortRetryIgnore:
            box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
        }
        // QMessageBox::Ok is not mapped here. It is handled after the switch along with closing
        // the box.
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Ignore: return Answer::Ignore;
        default: break;
        }
        // Closing a Yes/No box by the window manager counts as No.
        if (buttons == Buttons::YesNo)
            return Answer::No;
        // A box with only Ok returns Ok, however it is closed.
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return Answer::Cancel;
    }
};

// Passes an empty start folder, so the dialogs open in the working folder and list files by name
// only.
class RealFileDialogs : public FileDialogService {
public:
    QString openFile(QWidget *parent, const QString &title, const QString &filter) override
    {
        return app::openFileName(parent, title, QString(), filter);
    }
    QString pickFolder(QWidget *parent, const QString &title) override
    {
        return app::existingFolder(parent, title, QString());
    }
};

class RealShell : public ShellService {
public:
    // The desktop's handler decides the size of its own window: both ways
    // hand the target over alike.
    void openMaximized(const QString &target) override { open(target); }
    void openNormal(const QString &target) override { open(target); }
    static void open(const QString &target)
    {
        if (target.isEmpty())
            return;
        // Existing paths become file URLs. Anything else is parsed as a URL as it stands.
        const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target);
        QDesktopServices::openUrl(url);
    }
    bool startProgram(const QString &program) override
    {
        // The whole string is the program, started with no arguments and not waited for. False for
        // an empty string or a failed start.
        return !program.isEmpty() && QProcess::startDetached(program, {});
    }
};

class RealProcess : public ProcessService {
public:
    void endNow(int code) override
    {
        // Ends the process at once with std::_Exit: no window is closed, no
        // close handler or destructor runs and no event is processed. Only
        // the database's log is first folded into its file, so that the
        // file alone holds every commit.
        if (const db::ConnectionPtr &connection = app::AppConnection(); connection && connection->isOpen()) {
            // A failed checkpoint is ignored so that the process still ends.
            try {
                connection->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            } catch (const db::DbError &) {
            }
        }
        std::_Exit(code);
    }
};

class RealClock : public ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealRegistry : public RegistryService {
public:
    std::optional<RegistryValue> read(const QString &key, const QString &name) const override
    {
        // Linux has no registry: the look-ups go to a settings file of the
        // desktop's configuration folder, which normally holds nothing. A
        // number there reads as a double word, bytes as binary, anything
        // else as text with its terminating zero.
        QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("PelnoSoftware"),
                           QStringLiteral("registry"));
        // The key and value name are joined with a slash into one settings path.
        const QVariant value = settings.value(key + QLatin1Char('/') + name);
        if (!value.isValid())
            return std::nullopt;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            // Truncated to 32 bits and stored low byte first: 258 gives the bytes 02 01 00 00.
            const quint32 number = quint32(value.toULongLong());
            QByteArray bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
                bytes[i] = char((number >> (8 * i)) & 0xff);
            return RegistryValue{RegistryValue::DoubleWord, bytes};
        }
        case QMetaType::QByteArray: return RegistryValue{RegistryValue::Binary, value.toByteArray()};
        // The local 8-bit encoding, with one zero byte appended.
        default: return RegistryValue{RegistryValue::Text, value.toString().toLocal8Bit() + QByteArray(1, '\0')};
        }
    }
};

// current, when set, takes precedence over real. The slot does not own current, so an installed
// service must outlive its use.
template <typename T, typename Real>
struct Slot {
    Real real;
    T *current = nullptr;
    T &get() { return current ? *current : real; }
};

Slot<MessageService, RealMessages> g_messages;
Slot<FileDialogService, RealFileDialogs> g_fileDialogs;
Slot<ShellService, RealShell> g_shell;
Slot<ProcessService, RealProcess> g_process;
Slot<ClockService, RealClock> g_clock;
Slot<RegistryService, RealRegistry> g_registry;

} // namespace

// Can be null when the application has no active window.
QWidget *messageParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

MessageService &messages() { return g_messages.get(); }
FileDialogService &fileDialogs() { return g_fileDialogs.get(); }
ShellService &shell() { return g_shell.get(); }
ProcessService &process() { return g_process.get(); }
ClockService &clock() { return g_clock.get(); }
RegistryService &registry() { return g_registry.get(); }

// Passing nullptr restores the real service.
void setMessages(MessageService *service) { g_messages.current = service; }
void setFileDialogs(FileDialogService *service) { g_fileDialogs.current = service; }
void setShell(ShellService *service) { g_shell.current = service; }
void setProcess(ProcessService *service) { g_process.current = service; }
void setClock(ClockService *service) { g_clock.current = service; }
void setRegistry(RegistryService *service) { g_registry.current = service; }

Answer MsgBox(const QString &text, Icon icon, Buttons buttons, const QString &title)
{
    // An empty title becomes kProductTitle before the service is called, so every service, real or
    // installed, receives a title.
    return messages().show(text, icon, buttons, title.isEmpty() ? kProductTitle : title);
}

void ShellOpenMaximized(const QString &target)
{
    shell().openMaximized(target);
}

void StayOnTop(QWidget *window, bool onTop)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Showing the window again must not take focus from the window the user is in, so activation
    // is turned off around show and restored after.
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Changing the flags hides a shown window; showing it keeps place and size.
    if (wasVisible || !window->isVisible())
        window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

} // namespace svc
