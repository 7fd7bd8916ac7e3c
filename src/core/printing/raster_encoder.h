#pragma once

#include "printing/bw_bitmap.h"

#include <QByteArray>
#include <QImage>

namespace zolvo {

/// Rows of one ESC/POS "GS v 0" band at most; taller pictures are split into several bands.
inline constexpr int kEscposBandRows = 1662;

/// ESC/POS raster job (ESC @, GS v 0 bands, feed, cut) of a packed printout.
QByteArray bitmapToEscposRaster(const PackedBitmap& bitmap);

/// TSPL label job (SIZE … PRINT, FEED) of a packed printout on paper `paperWidthMm` wide.
QByteArray bitmapToTsplBytes(const PackedBitmap& bitmap, int paperWidthMm);

/// ESC/POS raster job for a black-and-white PNG (a dot is black when its red is below 128).
/// Throws ArgumentError when the bytes are not a picture.
QByteArray pngToEscposRaster(const QByteArray& png);

/// TSPL label job for a black-and-white PNG on paper `paperWidthMm` wide.
/// Throws ArgumentError when the bytes are not a picture.
QByteArray pngToTsplBytes(const QByteArray& png, int paperWidthMm);

/// The same ESC/POS job from an already decoded picture.
QByteArray imageToEscposRaster(const QImage& image);

/// The same TSPL job from an already decoded picture.
QByteArray imageToTsplBytes(const QImage& image, int paperWidthMm);

/// Label length in mm that TSPL declares for a picture `heightDots` high at 203 dpi, plus 10 mm.
int tsplLabelLengthMm(int heightDots);

} // namespace zolvo
