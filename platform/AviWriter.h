// Writes uncompressed AVI files: one video stream of device-independent
// bitmaps (BI_RGB, 24 or 32 bits a pixel, rows bottom-up), '00db' chunks
// and an 'idx1' index. Used to make the application's animation file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace app {

// Encodes the frames as a complete AVI file. Every frame must have the size
// of the first; bitsPerPixel is 24 or 32; framesPerSecond must be positive.
// Returns an empty array (and the reason in *error) when the input is unfit.
QByteArray encodeAvi(const QList<QImage> &frames, int framesPerSecond, int bitsPerPixel,
                     QString *error = nullptr);

// Encodes the frames and writes them to a temporary file that is renamed to
// path, so a failure never leaves half a file. False with *error on failure.
bool writeAvi(const QString &path, const QList<QImage> &frames, int framesPerSecond,
              int bitsPerPixel, QString *error = nullptr);

} // namespace app
