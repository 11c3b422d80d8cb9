// The picture at the top left of the loading windows: a hand truck carrying
// two cardboard boxes, drawn at 77 x 78 pixels.
#pragma once

#include <QPixmap>

namespace loading {
QPixmap handTruckPicture();
}
