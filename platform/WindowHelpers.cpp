#include "WindowHelpers.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <QWidget>

namespace win {

namespace {

const char *const kActivateProperty = "_cardmill_activate";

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
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            QPointer<QWidget> window = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, this, [this, window] {
                if (window && window->isVisible())
                    m_handler();
            });
        }
        return false;
    }

private:
    std::function<void()> m_handler;
};

class FocusFilter : public QObject {
public:
    FocusFilter(QWidget *control, std::function<void()> handler)
        : QObject(control), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_handler();
        }
        return false;
    }

private:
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
        if (text.size() != 1 || key->key() == Qt::Key_Backspace)
            return false;
        const QChar c = text.at(0);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false; // control keys: Tab, Enter, shortcuts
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
    window->setProperty(kActivateProperty, QVariant::fromValue(static_cast<QObject *>(filter)));
}

void activate(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    auto *filter = static_cast<ActivateFilter *>(window->property(kActivateProperty).value<QObject *>());
    if (filter)
        filter->run();
}

int runModal(QDialog *dialog, QWidget *owner)
{
    QPointer<QWidget> guard = owner;
    const int result = dialog->exec();
    if (guard)
        activate(guard);
    return result;
}

void onGotFocus(QWidget *control, std::function<void()> handler)
{
    control->installEventFilter(new FocusFilter(control, std::move(handler)));
}

void restrictInput(QLineEdit *box, std::function<bool(QChar)> allowed)
{
    box->installEventFilter(new KeyFilter(box, allowed));
    box->setValidator(new CharValidator(box, std::move(allowed)));
}

bool isDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace win
