// The shell's own pictures, drawn at run time.
#pragma once

#include <QPixmap>

namespace shell::pictures {

QPixmap splashBackground();          // 500 x 250, start-up screen
QPixmap productLogo();               // 318 x 70, main window
QPixmap banner(int width, int height, const QString &title); // window banners
QPixmap keyIcon(int size);           // padlock and key
QPixmap signInIcon(int size);        // green arrow
QPixmap closeIcon(int size);         // red cross
QPixmap userIcon(int size);          // head and shoulders (the user list's picture 9)
QPixmap companyIcon(int size);       // building
QPixmap aboutLogo();                 // 78 x 45
QPixmap aboutStrip(int width, int height);
QPixmap aboutBanner();               // 298 x 77

} // namespace shell::pictures
