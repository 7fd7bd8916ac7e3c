#include "printing/bw_bitmap.h"

#include "printing/png_codec.h"

#include <cstring>

namespace zolvo {

namespace {

constexpr int kWhiteFrom = 180;

inline bool isWhite(QRgb premultiplied)
{
    const int a = qAlpha(premultiplied);
    int r, g, b;
    if (a == 255) {
        r = qRed(premultiplied);
        g = qGreen(premultiplied);
        b = qBlue(premultiplied);
    } else if (a == 0) {
        return true;
    } else {
        // Back to straight colour first, as an RGBA reader would see it, then over white.
        const QRgb straight = qUnpremultiply(premultiplied);
        r = (qRed(straight) * a + (255 - a) * 255) / 255;
        g = (qGreen(straight) * a + (255 - a) * 255) / 255;
        b = (qBlue(straight) * a + (255 - a) * 255) / 255;
    }
    return ((77 * r + 150 * g + 29 * b) >> 8) >= kWhiteFrom;
}

// One canvas row to RGB bytes; returns the number of black dots.
qint64 thresholdRow(const QRgb* src, int width, uchar* dst)
{
    qint64 black = 0;
    int x = 0;
    while (x < width) {
        // Paper is mostly white or untouched: copy such runs with one memset.
        if (src[x] == 0xffffffffu || src[x] == 0) {
            int end = x + 1;
            while (end < width && (src[end] == 0xffffffffu || src[end] == 0))
                ++end;
            std::memset(dst + 3 * x, 0xff, size_t(end - x) * 3);
            x = end;
            continue;
        }
        const uchar v = isWhite(src[x]) ? 0xff : 0x00;
        black += v == 0 ? 1 : 0;
        dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = v;
        ++x;
    }
    return black;
}

} // namespace

BwBitmap thresholdToBlackWhite(const QImage& canvas, int height)
{
    Q_ASSERT(canvas.format() == QImage::Format_ARGB32_Premultiplied);
    height = qBound(0, height, canvas.height());
    BwBitmap out;
    if (canvas.width() == 0 || height == 0)
        return out;
    out.image = QImage(canvas.width(), height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        out.blackPixels += thresholdRow(reinterpret_cast<const QRgb*>(canvas.constScanLine(y)),
                                        canvas.width(), out.image.scanLine(y));
    return out;
}

QByteArray thresholdToPng(const QImage& canvas, int height, qint64* blackPixels)
{
    Q_ASSERT(canvas.format() == QImage::Format_ARGB32_Premultiplied);
    height = qBound(0, height, canvas.height());
    const int width = canvas.width();
    QByteArray row(qsizetype(width) * 3, Qt::Uninitialized);
    PngRgbWriter writer(width, height);
    qint64 black = 0;
    for (int y = 0; y < height; ++y) {
        black += thresholdRow(reinterpret_cast<const QRgb*>(canvas.constScanLine(y)), width,
                              reinterpret_cast<uchar*>(row.data()));
        writer.addRow(reinterpret_cast<const uchar*>(row.constData()));
    }
    if (blackPixels)
        *blackPixels = black;
    return writer.finish();
}

QByteArray encodeBwPng(const QImage& image)
{
    return encodeRgbPng(image);
}

} // namespace zolvo
