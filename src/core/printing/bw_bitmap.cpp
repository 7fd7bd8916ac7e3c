#include "printing/bw_bitmap.h"

#include "printing/bw_png_writer.h"

#include <bit>
#include <cstring>

namespace zolvo {

namespace {

constexpr uint kWhiteFrom = 180;
constexpr quint64 kOpaquePair = 0xff000000ff000000ull; // alpha bytes of two ARGB32 dots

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
    return uint((77 * r + 150 * g + 29 * b) >> 8) >= kWhiteFrom;
}

// One canvas row to packed bits (set = black, leftmost dot in the top bit); returns the number
// of black dots. Untouched (transparent) and opaque white dots are skipped eight at a time.
qint64 thresholdRow(const QRgb* src, int width, uchar* packed)
{
    qint64 black = 0;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const QRgb* p = src + x;
        quint64 words[4];
        std::memcpy(words, p, sizeof words);
        const quint64 all = words[0] & words[1] & words[2] & words[3];
        const quint64 any = words[0] | words[1] | words[2] | words[3];
        uint byte = 0;
        if ((all & kOpaquePair) == kOpaquePair) {
            // Eight opaque dots (text on a band or stripe, a picture): no compositing needed.
            for (int i = 0; i < 8; ++i) {
                const QRgb c = p[i];
                const uint luminance = (77 * qRed(c) + 150 * qGreen(c) + 29 * qBlue(c)) >> 8;
                byte = (byte << 1) | (luminance < kWhiteFrom ? 1u : 0u);
            }
        } else if (any != 0) {
            for (int i = 0; i < 8; ++i)
                byte = (byte << 1) | (isWhite(p[i]) ? 0u : 1u);
        }
        black += std::popcount(byte);
        packed[x / 8] = uchar(byte);
    }
    if (x < width) {
        uint byte = 0;
        const int rest = width - x;
        for (int i = 0; i < rest; ++i)
            byte = (byte << 1) | (isWhite(src[x + i]) ? 0u : 1u);
        byte <<= 8 - rest;
        black += std::popcount(byte);
        packed[x / 8] = uchar(byte);
    }
    return black;
}

} // namespace

PackedBitmap thresholdToPacked(const QImage& canvas, int height)
{
    Q_ASSERT(canvas.format() == QImage::Format_ARGB32_Premultiplied);
    PackedBitmap out;
    out.width = canvas.width();
    out.height = qBound(0, height, canvas.height());
    out.bits.resize(qsizetype(out.bytesPerRow()) * out.height);
    auto* dst = reinterpret_cast<uchar*>(out.bits.data());
    for (int y = 0; y < out.height; ++y, dst += out.bytesPerRow())
        out.blackPixels +=
            thresholdRow(reinterpret_cast<const QRgb*>(canvas.constScanLine(y)), out.width, dst);
    return out;
}

PackedBitmap packPicture(const QImage& picture)
{
    // Byte layouts with a plain red byte are read as they are; anything else is brought to
    // non-premultiplied ARGB first, so that "red" means the stored red.
    QImage image = picture;
    int step = 4;
    int red = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 1; // B, G, R, A in memory
    switch (image.format()) {
    case QImage::Format_RGB888:
        step = 3;
        red = 0;
        break;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBX8888:
        red = 0;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        break;
    default:
        image = picture.convertToFormat(QImage::Format_ARGB32);
        break;
    }
    PackedBitmap out;
    out.width = image.width();
    out.height = image.height();
    out.bits.resize(qsizetype(out.bytesPerRow()) * out.height);
    auto* dst = reinterpret_cast<uchar*>(out.bits.data());
    for (int y = 0; y < out.height; ++y, dst += out.bytesPerRow()) {
        out.blackPixels += packRow(image.constScanLine(y) + red, step, dst, out.width);
    }
    return out;
}

int packRow(const uchar* red, int step, uchar* dst, int width)
{
    int black = 0;
    for (int k = 0; 8 * k < width; ++k) {
        const int count = qMin(8, width - 8 * k);
        uint byte = 0;
        for (int i = 0; i < count; ++i, red += step)
            byte = (byte << 1) | (*red < 128 ? 1u : 0u);
        dst[k] = uchar(byte << (8 - count));
        black += std::popcount(byte);
    }
    return black;
}

QByteArray encodePackedPng(const PackedBitmap& bitmap)
{
    BwPngWriter writer(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y)
        writer.addRow(bitmap.row(y));
    return writer.finish();
}

BwBitmap thresholdToBlackWhite(const QImage& canvas, int height)
{
    const PackedBitmap packed = thresholdToPacked(canvas, height);
    BwBitmap out;
    out.blackPixels = packed.blackPixels;
    if (packed.width == 0 || packed.height == 0)
        return out;
    out.image = QImage(packed.width, packed.height, QImage::Format_RGB888);
    for (int y = 0; y < packed.height; ++y) {
        const uchar* bits = packed.row(y);
        uchar* dst = out.image.scanLine(y);
        for (int x = 0; x < packed.width; ++x, dst += 3)
            dst[0] = dst[1] = dst[2] = ((bits[x >> 3] >> (7 - (x & 7))) & 1) ? 0x00 : 0xff;
    }
    return out;
}

} // namespace zolvo
