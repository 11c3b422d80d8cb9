// The stock windows' own pictures, drawn at run time.
#pragma once

#include <QPixmap>

namespace stock::pictures {

// A stack of vouchers going into a bin: the flushing window's picture.
QPixmap flushPicture(int size);
// A 16 x 16 bundle of vouchers: the icon of a batch in the reference list.
QPixmap batchIcon();

} // namespace stock::pictures
