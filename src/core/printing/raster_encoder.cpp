/*
 * Turns a picture into the byte stream of a receipt printer (ESC/POS) or a label printer (TSPL).
 * Both paths meet in a PackedBitmap, one bit per dot with black set: packPicture makes it from a
 * QImage and packPng from PNG bytes, then bitmapToEscposRaster or bitmapToTsplBytes wraps the rows
 * in commands. The two languages read a bit the opposite way, so only the TSPL path inverts.
 */
#include "printing/raster_encoder.h"

#include "printing/png_reader.h"
#include "printing/print_console.h"
#include "utils/errors.h"

#include <QtGlobal>
#include <bit>

namespace zolvo {

namespace {

// TSPL commands are text lines closed by CR LF.
void appendLine(QByteArray& out, const QByteArray& text)
{
    out.append(text);
    out.append("\r\n", 2);
}

// The picture a PNG holds, packed; simple PNGs are read row by row without decoding the whole
// picture first.
PackedBitmap packPng(const QByteArray& png)
{
    // Refused from the header alone: a tiny file can claim a picture of gigabytes.
    if (const QSize size = pictureSize(png);
        size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        throw ArgumentError(
            QStringLiteral("The printout picture is too large: %1 × %2 pixels (at most %3 million)")
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxPicturePixels / 1000000));
    PngRowReader reader(png);
    if (reader.valid()) {
        PackedBitmap out;
        out.width = reader.width();
        out.height = reader.height();
        out.bits.resize(qsizetype(out.bytesPerRow()) * out.height);
        const int step = reader.bytesPerPixel();
        auto* dst = reinterpret_cast<uchar*>(out.bits.data());
        bool complete = true;
        // A nullptr row stops the loop; the half-filled bitmap is then dropped and decodePicture
        // gets the whole file instead.
        for (int y = 0; complete && y < out.height; ++y, dst += out.bytesPerRow()) {
            const uchar* red = reader.nextRow();
            complete = red != nullptr;
            if (complete)
                out.blackPixels += packRow(red, step, dst, out.width);
        }
        if (complete)
            return out;
    }
    const QImage image = decodePicture(png);
    if (image.isNull())
        throw ArgumentError(QStringLiteral("Cannot decode the printout picture (%1 bytes)").arg(png.size()));
    return packPicture(image);
}

} // namespace

int tsplLabelLengthMm(int heightDots)
{
    // ceil(H / 203 × 25.4) in exact integers: 25.4 / 203 = 254 / 2030.
    const qint64 scaled = static_cast<qint64>(qMax(heightDots, 0)) * 254;
    // Adding 2029 before the division rounds up, and 10 mm of extra length follow. For 203 dots:
    // 51562 + 2029 = 53591, divided by 2030 is 26, so 36 mm; 0 dots give 10 mm.
    return static_cast<int>((scaled + 2029) / 2030) + 10;
}

QByteArray bitmapToEscposRaster(const PackedBitmap& bitmap)
{
    const int wb = bitmap.bytesPerRow();
    // Rounded up, so a last band shorter than kEscposBandRows counts too; a height of 0 gives no
    // band.
    const int bands = (bitmap.height + kEscposBandRows - 1) / kEscposBandRows;
    QByteArray out;
    // 2 bytes of reset, 8 of header per band, the rows, then 3 for the feed and 4 for the cut.
    out.reserve(2 + qsizetype(bands) * 8 + bitmap.bits.size() + 7);
    out.append("\x1b\x40", 2);
    for (int y0 = 0; y0 < bitmap.height; y0 += kEscposBandRows) {
        const int count = qMin(y0 + kEscposBandRows, bitmap.height) - y0;
        // GS v 0 takes the width in bytes and the height in dots, each low byte first: a value of
        // 300 goes out as 0x2c 0x01.
        const char header[8] = {0x1d,
                                0x76,
                                0x30,
                                0x00,
                                char(wb & 0xff),
                                char((wb >> 8) & 0xff),
                                char(count & 0xff),
                                char((count >> 8) & 0xff)};
        out.append(header, 8);
        // Packed rows are exactly what GS v 0 takes: set bit = black, padding clear.
        out.append(reinterpret_cast<const char*>(bitmap.row(y0)), qsizetype(count) * wb);
    }
    out.append("\x1b\x64\x02", 3);
    // The length is spelled out because the command ends in a zero byte, which append() would
    // otherwise take for the end of the string.
    out.append("\x1d\x56\x41\x00", 4);
    ZOLVO_PRINT_LOG(lcEscpos) << bitmap.width << "×" << bitmap.height << "px → " << bands << " GS v 0 batch"
                              << (bands > 1 ? "es" : "") << ", " << out.size() << "B total";
    return out;
}

QByteArray bitmapToTsplBytes(const PackedBitmap& bitmap, int paperWidthMm)
{
    const int wb = bitmap.bytesPerRow();
    QByteArray out;
    out.reserve(128 + bitmap.bits.size());
    appendLine(out, "SIZE " + QByteArray::number(paperWidthMm) + " mm, " +
                        QByteArray::number(tsplLabelLengthMm(bitmap.height)) + " mm");
    appendLine(out, "GAP 0 mm, 0 mm");
    appendLine(out, "SET TEAR ON");
    appendLine(out, "DIRECTION 0");
    appendLine(out, "CLS");
    // The data starts right after the last comma, with no line break between; the printer takes wb
    // × height bytes from there as dots.
    out.append("BITMAP 0,0," + QByteArray::number(wb) + "," + QByteArray::number(bitmap.height) + ",0,");

    // TSPL's bitmap mode 0 takes a set bit as white: invert the packed rows, padding included.
    const qsizetype at = out.size();
    out.resize(at + bitmap.bits.size());
    const auto* src = reinterpret_cast<const uchar*>(bitmap.bits.constData());
    // Taken only after the resize, which may move the buffer.
    auto* dst = reinterpret_cast<uchar*>(out.data() + at);
    qint64 black = 0;
    for (qsizetype i = 0; i < bitmap.bits.size(); ++i) {
        // Counted before the inversion, while a set bit still means black: 0xF0 adds 4 dots and
        // goes out as 0x0F.
        black += std::popcount(uint(src[i]));
        dst[i] = uchar(~src[i]);
    }
    out.append("\r\n", 2);
    appendLine(out, "PRINT 1,1");
    appendLine(out, "FEED 30");

    ZOLVO_PRINT_LOG(lcTspl) << bitmap.width << "×" << bitmap.height << " dots  widthBytes=" << wb
                            << "  size=" << paperWidthMm << "mm×" << tsplLabelLengthMm(bitmap.height)
                            << "mm  black dots=" << black;
    // A blank picture is only reported; its commands are returned like those of others.
    if (black == 0)
        ZOLVO_PRINT_LOG(lcTspl) << "⚠ All-white bitmap — check Canvas rendering above";
    ZOLVO_PRINT_LOG(lcTspl) << "Total command buffer: " << out.size() << " bytes";
    return out;
}

QByteArray imageToEscposRaster(const QImage& image)
{
    return bitmapToEscposRaster(packPicture(image));
}

QByteArray imageToTsplBytes(const QImage& image, int paperWidthMm)
{
    return bitmapToTsplBytes(packPicture(image), paperWidthMm);
}

QByteArray pngToEscposRaster(const QByteArray& png)
{
    return bitmapToEscposRaster(packPng(png));
}

QByteArray pngToTsplBytes(const QByteArray& png, int paperWidthMm)
{
    return bitmapToTsplBytes(packPng(png), paperWidthMm);
}

} // namespace zolvo
