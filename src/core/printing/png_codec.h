#pragma once

#include <QByteArray>
#include <QImage>

namespace zolvo {

/// PNG bytes (8-bit RGB, no interlace) of an RGB888 picture. Built for printouts: rows are
/// coded as runs, so a mostly white page encodes in a fraction of a general encoder's time.
QByteArray encodeRgbPng(const QImage& rgb888);

/// Decodes 8-bit RGB or RGBA PNGs without interlace straight from their rows (RGB888 or
/// RGBA8888); any other PNG, or bytes that are not one, go through Qt's decoder.
/// Returns a null image when the bytes are not a picture.
QImage decodePicture(const QByteArray& bytes);

} // namespace zolvo
