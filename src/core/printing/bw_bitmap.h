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

/// Composites the top `height` rows of a premultiplied ARGB32 canvas over white and thresholds
/// the luminance (77 R + 150 G + 29 B) >> 8 at 180: lighter is white, darker is black.
BwBitmap thresholdToBlackWhite(const QImage& canvas, int height);

/// The same thresholding written straight into PNG bytes (8-bit RGB), row by row, without
/// building the black-and-white picture first. `blackPixels` receives the count of black dots.
QByteArray thresholdToPng(const QImage& canvas, int height, qint64* blackPixels);

/// PNG bytes (8-bit RGB) of a black-and-white printout.
QByteArray encodeBwPng(const QImage& image);

} // namespace zolvo
