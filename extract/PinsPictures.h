// The extraction window's pictures, drawn here: the banner across its top
// and the icon at its top right corner.
#pragma once

#include <QPixmap>

namespace extract {

QPixmap bannerPicture(int width, int height);
QPixmap iconPicture();

} // namespace extract
