/*
 * Fills the shared window links and the print window's import opener with functions that open this
 * part's windows modally over the given owner.
 */
#include "LegacyWindows.h"

#include "Form2.h"
#include "Form3.h"
#include "LegacyLinks.h"
#include "WindowHelpers.h"
#include "frmcreate.h"
#include "frmfieldutilities.h"
#include "splash.h"

namespace shell {

void linkLegacyWindows()
{
    legacy::OtherWindows &links = legacy::otherWindows();
    links.showCompanySettings = [](QWidget *owner) { win::runModal(&frmfieldutilities::instance(), owner); };
    links.showAboutBox = [](QWidget *owner) { win::runModal(&splash::instance(), owner); };
    links.showLoadingWindow = [](QWidget *owner) { frmcreate::openModal(owner); };
    // The main window is reported only once loaded, so asking for it never creates it.
    links.mainWindow = []() -> QWidget * { return Form2::isLoaded() ? &Form2::instance() : nullptr; };
    Form3::setImportOpener([](QWidget *owner) { frmcreate::openModal(owner); });
}

} // namespace shell
