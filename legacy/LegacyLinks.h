// Windows of the other parts of the program that the legacy windows open.
// These parts stand above this library, so the shell fills the links in at
// start-up; a link left empty does nothing.
#pragma once

#include <functional>

class QWidget;

namespace legacy {

struct OtherWindows {
    // The company settings window, shown modally over owner.
    std::function<void(QWidget *owner)> showCompanySettings;
    // The about box, shown modally over owner.
    std::function<void(QWidget *owner)> showAboutBox;
    // The PIN loading window, shown modally over owner.
    std::function<void(QWidget *owner)> showLoadingWindow;
    // The main window when it is loaded, else nullptr (never loads it).
    std::function<QWidget *()> mainWindow;
};

OtherWindows &otherWindows();

} // namespace legacy
