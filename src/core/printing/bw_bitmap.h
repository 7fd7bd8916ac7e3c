#pragma once

#include <QByteArray>
#include <QImage>

namespace zolvo {

/// A printout reduced to pure black and white.
struct BwBitmap
{
    QImage image; // RGB888, every pixel (0,0,0) or (255,255,255)
    qint64 blackPixels = 0;
};

/// A black-and-white printout packed one bit a dot, rows from the top, (width + 7) / 8 bytes a
/// row, leftmost dot in the top bit, set = black: the layout printers take.
struct PackedBitmap
{
    int width = 0;
    int height = 0;
    QByteArray bits;
    qint64 blackPixels = 0;

    int bytesPerRow() const { return (width + 7) / 8; }
    const uchar* row(int y) const
    {
        return reinterpret_cast<const uchar*>(bits.constData()) + qsizetype(y) * bytesPerRow();
    }
};

/// Composites the top `height` rows of a premultiplied ARGB32 canvas over white and thresholds
/// the luminance (77 R + 150 G + 29 B) >> 8 at 180: lighter is white, darker is black.
PackedBitmap thresholdToPacked(const QImage& canvas, int height);

/// Any picture packed as a printer takes it: a dot is black when its red is below 128.
PackedBitmap packPicture(const QImage& picture);

/// Packs one row of `width` dots into `dst`, eight to a byte from the top bit, a dot black where
/// its red byte (read every `step` bytes from `red`) is below 128; returns how many are black.
int packRow(const uchar* red, int step, uchar* dst, int width);

/// PNG bytes (8-bit RGB, pure black and white) of a packed printout.
QByteArray encodePackedPng(const PackedBitmap& bitmap);

/// The same thresholding as thresholdToPacked, as an RGB888 picture, for looking at printouts.
BwBitmap thresholdToBlackWhite(const QImage& canvas, int height);

} // namespace zolvo
