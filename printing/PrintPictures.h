// The print window's two decorative pictures, drawn here.
#pragma once

#include <QPixmap>

namespace printing {

// A desk printer with a sheet of vouchers coming out of it.
QPixmap printerPicture(int width, int height);
// A row of recharge cards in the networks' colours, as a strip.
QPixmap voucherStripPicture(int width, int height);

} // namespace printing
