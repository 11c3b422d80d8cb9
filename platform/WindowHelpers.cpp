#include "WindowHelpers.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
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

} // namespace win
