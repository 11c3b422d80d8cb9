/*
 * Hands the skin's path in the application folder and its variant to applySkin, returning its
 * result.
 */
#include "frmLd.h"

#include "AppDb.h"
#include "Skin.h"

namespace shell::frmLd {

bool load(QString *error)
{
    return app::applySkin(app::appPath(QStringLiteral("Os7.cjstyles")), QStringLiteral("Normalblack.ini"), error);
}

} // namespace shell::frmLd
