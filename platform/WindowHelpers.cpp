/*
 * Installs event filters and dynamic properties on Qt widgets to give windows an activation hook,
 * focus hooks, per-character input limits and taskbar exclusion. onActivate stores its
 * ActivateFilter as a property so that activate() and runModal() can find and run the same handler
 * later. restrictInput pairs a key filter for typing with a validator for pasted or dropped text,
 * both judging by one predicate. keepOffTaskbar writes the EWMH window state through the X11
 * connection and marks the widget with a property that isKeptOffTaskbar reads.
 */
#include "WindowHelpers.h"

#include <QDialog>
#include <QGuiApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

namespace win {

namespace {

// Dynamic property names under which the activation filter and the taskbar flag are kept on the
// widget.
const char *const kActivateProperty = "_cardmill_activate";
const char *const kOffTaskbarProperty = "_cardmill_off_taskbar";

// Creates the atom when it does not exist yet, because only_if_exists is 0. It returns
// XCB_ATOM_NONE when no reply comes, and the reply xcb allocates is freed here.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Parented to the window, so it is deleted with it.
class ActivateFilter : public QObject {
public:
    ActivateFilter(QWidget *window, std::function<void()> handler)
        : QObject(window), m_handler(std::move(handler))
    {
    }
    void run() { m_handler(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous shows come from the window system, not from the program showing the widget,
        // and are skipped.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            // The QPointer lets the queued call see that the window was destroyed before it ran.
            QPointer<QWidget> window = static_cast<QWidget *>(watched);
            // A zero-delay timer runs the handler once the event loop resumes after the show. With
            // this as context, the call is dropped if the filter is gone.
            QTimer::singleShot(0, this, [this, window] {
                if (window && window->isVisible())
                    m_handler();
            });
        }
        // Never consumes the event, so the window still handles its own show.
        return false;
    }

private:
    std::function<void()> m_handler;
};

class FocusFilter : public QObject {
public:
    FocusFilter(QWidget *control, QEvent::Type type, std::function<void()> handler)
        : QObject(control), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Focus that returns when the window becomes active again, or when a popup closes,
            // does not count.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_handler();
        }
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

// Drops every typed character that the filter refuses; keys that type no
// character (arrows, Tab, Delete, Backspace, shortcuts) pass.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject *parent, std::function<bool(QChar)> allowed)
        : QObject(parent), m_allowed(std::move(allowed))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts (Ctrl+V, Alt+access key) type nothing of their own.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        // Multi-character text and keys with no text pass unfiltered, and Backspace passes even
        // when it carries a character.
        if (text.size() != 1 || key->key() == Qt::Key_Backspace)
            return false;
        const QChar c = text.at(0);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false; // control keys: Tab, Enter, shortcuts
        // Returning true swallows the key press, so the box never sees the character.
        return !m_allowed(c);
    }

private:
    std::function<bool(QChar)> m_allowed;
};

// Refuses any text that holds a character the filter refuses. A refused
// paste or drop is undone by the box, which keeps its text.
class CharValidator : public QValidator {
public:
    CharValidator(QObject *parent, std::function<bool(QChar)> allowed)
        : QValidator(parent), m_allowed(std::move(allowed))
    {
    }
    State validate(QString &input, int &) const override
    {
        // An empty input is Acceptable, so the box can always be cleared.
        for (const QChar c : std::as_const(input))
            if (!m_allowed(c))
                return Invalid;
        return Acceptable;
    }

private:
    std::function<bool(QChar)> m_allowed;
};

} // namespace

void onActivate(QWidget *window, std::function<void()> handler)
{
    auto *filter = new ActivateFilter(window, std::move(handler));
    window->installEventFilter(filter);
    // A second call replaces the property, so activate() runs only the newest handler while a show
    // runs every filter installed.
    window->setProperty(kActivateProperty, QVariant::fromValue(static_cast<QObject *>(filter)));
}

void activate(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    // A window that was never passed to onActivate has no property, gives null here, and nothing
    // runs.
    auto *filter = static_cast<ActivateFilter *>(window->property(kActivateProperty).value<QObject *>());
    if (filter)
        filter->run();
}

int runModal(QDialog *dialog, QWidget *owner)
{
    // The owner may be destroyed while the dialog's nested event loop runs.
    QPointer<QWidget> guard = owner;
    const int result = dialog->exec();
    if (guard)
        activate(guard);
    return result;
}

void onGotFocus(QWidget *control, std::function<void()> handler)
{
    // Each call adds another filter, so the handlers accumulate rather than replace one another.
    control->installEventFilter(new FocusFilter(control, QEvent::FocusIn, std::move(handler)));
}

void onLostFocus(QWidget *control, std::function<void()> handler)
{
    control->installEventFilter(new FocusFilter(control, QEvent::FocusOut, std::move(handler)));
}

void restrictInput(QLineEdit *box, std::function<bool(QChar)> allowed)
{
    // allowed is copied for the key filter and then moved into the validator, so each holds its
    // own predicate.
    box->installEventFilter(new KeyFilter(box, allowed));
    box->setValidator(new CharValidator(box, std::move(allowed)));
}

bool isDigitChar(QChar c)
{
    // Only ASCII digits, so other Unicode digits are refused.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void keepOffTaskbar(QWidget *window)
{
    // Set first, so isKeptOffTaskbar reports the request even where no X11 call follows.
    window->setProperty(kOffTaskbarProperty, true);
    // Without an X11 connection, Wayland for one, only the property is set.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    // winId() creates the native window if it does not exist yet.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE)
        return;
    // Added to the states the window already asks for; the toolkit adds its
    // own to these when it maps the window.
    QList<xcb_atom_t> atoms;
    // Reads up to 1024 32-bit items of the window's current _NET_WM_STATE.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes, so 12 bytes give three atoms.
        for (int i = 0; i < xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)); ++i)
            atoms << data[i];
    }
    std::free(reply);
    // Each atom is appended only when absent, so repeated calls add no duplicates.
    for (const xcb_atom_t atom : {skipTaskbar, skipPager})
        if (!atoms.contains(atom))
            atoms << atom;
    // EWMH honours a directly written state only while the window is unmapped, which is why it
    // must be called before the window is shown.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.constData());
    // Sends the request now rather than at Qt's next flush.
    xcb_flush(connection);
}

bool isKeptOffTaskbar(const QWidget *window)
{
    // A widget never passed to keepOffTaskbar has no property, which converts to false.
    return window->property(kOffTaskbarProperty).toBool();
}

} // namespace win
