// The one default instance of a window: made on first touch, dropped again
// when the window unloads, so that the next touch finds its design state.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace win {

namespace detail {
inline constexpr char kUnloadedProperty[] = "win_unloaded";

inline bool isUnloaded(const QWidget *window)
{
    return window->property(kUnloadedProperty).toBool();
}
} // namespace detail

// Unloads a window: it is hidden at once (a modal run of it returns), is no
// longer the default instance of its class, and is destroyed once control
// is back in the event loop that called this. A window base class that does
// not know its concrete class unloads itself with this.
inline void unload(QWidget *window)
{
    if (!window || detail::isUnloaded(window))
        return;
    window->setProperty(detail::kUnloadedProperty, true);
    window->hide();
    window->deleteLater();
}

// Gives a window class T its default instance: T derives from
// DefaultInstance<T>.
template <typename T>
class DefaultInstance {
public:
    // The window, made (loaded) when it does not exist yet or has unloaded.
    static T &instance()
    {
        if (!isLoaded())
            s_window = new T();
        return *s_window;
    }
    static bool isLoaded() { return s_window && !detail::isUnloaded(s_window); }

    // Unloads the default instance, if there is one (see win::unload). The
    // next touch makes a fresh window.
    static void unload()
    {
        if (s_window)
            win::unload(s_window);
    }

private:
    static inline QPointer<T> s_window;
};

} // namespace win
