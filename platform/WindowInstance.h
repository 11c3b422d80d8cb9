// The one default instance of a window: made on first touch, dropped again
// when the window unloads, so that the next touch finds its design state.
#pragma once

#include <QPointer>

namespace win {

template <typename T>
class DefaultInstance {
public:
    // The window, made (loaded) when it does not exist yet.
    static T &instance()
    {
        if (!s_window)
            s_window = new T();
        return *s_window;
    }
    static bool isLoaded() { return !s_window.isNull(); }

    // Unloads the window: it is hidden at once (a modal run of it returns)
    // and destroyed once control is back in the event loop.
    static void unload()
    {
        if (T *window = detach()) {
            window->hide();
            window->deleteLater();
        }
    }

    // Forgets the window without destroying it; the caller owns it. The next
    // touch makes a fresh window.
    static T *detach()
    {
        T *window = s_window.data();
        s_window.clear();
        return window;
    }

    // Destroys the window at once (between tests).
    static void destroyInstance()
    {
        delete s_window.data();
        s_window.clear();
    }

private:
    static inline QPointer<T> s_window;
};

} // namespace win
