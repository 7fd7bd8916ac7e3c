#include "printing/raster_encoder.h"

#include "printing/png_reader.h"
#include "utils/errors.h"

#include <QDebug>
#include <QtGlobal>
#include <array>
#include <optional>

namespace zolvo {

namespace {

// Rows of dots from the top, one at a time. Red is at `redOffset` in each `step`-byte pixel.
class DotRows
{
public:
    virtual ~DotRows() = default;
    int width = 0;
    int height = 0;
    int step = 4;
    int redOffset = 0;
    /// The next row, or nullptr when the source fails part-way.
    virtual const uchar* next() = 0;
};

// A decoded picture: byte layouts with a plain red byte are read as they are; anything else is
// brought to non-premultiplied ARGB so that "red" means the stored red.
class ImageRows : public DotRows
{
public:
    explicit ImageRows(const QImage& image)
    {
        constexpr int argbRed = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 1; // B, G, R, A in memory
        switch (image.format()) {
        case QImage::Format_RGB888:
            m_image = image;
            step = 3;
            break;
        case QImage::Format_RGBA8888:
        case QImage::Format_RGBX8888:
            m_image = image;
            break;
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
            m_image = image;
            redOffset = argbRed;
            break;
        default:
            m_image = image.convertToFormat(QImage::Format_ARGB32);
            redOffset = argbRed;
            break;
        }
        width = m_image.width();
        height = m_image.height();
    }
    const uchar* next() override { return m_image.constScanLine(m_row++); }

private:
    QImage m_image;
    int m_row = 0;
};

// A simple PNG read row by row, so a print job never holds the decoded picture.
class PngRows : public DotRows
{
public:
    explicit PngRows(PngRowReader& reader) : m_reader(reader)
    {
        width = reader.width();
        height = reader.height();
        step = reader.bytesPerPixel();
    }
    const uchar* next() override { return m_reader.nextRow(); }

private:
    PngRowReader& m_reader;
};

// Set bits of every byte value (popcount without relying on the CPU having the instruction).
constexpr auto kBitCount = [] {
    std::array<uchar, 256> t{};
    for (int i = 0; i < 256; ++i)
        for (int b = 0; b < 8; ++b)
            t[i] = uchar(t[i] + ((i >> b) & 1));
    return t;
}();

int widthBytes(int width)
{
    return (width + 7) / 8;
}

// Packs one row into out: leftmost dot in bit 7, set bit = black dot (red below 128), padding
// bits past the right edge clear. Returns the number of black dots.
int packRow(const uchar* row, const DotRows& rows, uchar* out)
{
    const int step = rows.step;
    const uchar* red = row + rows.redOffset;
    int black = 0;
    const int fullBytes = rows.width / 8;
    for (int k = 0; k < fullBytes; ++k) {
        uint byte = 0;
        for (int i = 0; i < 8; ++i, red += step)
            byte = (byte << 1) | (*red < 128 ? 1u : 0u);
        out[k] = static_cast<uchar>(byte);
        black += kBitCount[byte];
    }
    if (const int rest = rows.width % 8) {
        uint byte = 0;
        for (int i = 0; i < rest; ++i, red += step)
            byte = (byte << 1) | (*red < 128 ? 1u : 0u);
        byte <<= 8 - rest;
        out[fullBytes] = static_cast<uchar>(byte);
        black += kBitCount[byte];
    }
    return black;
}

struct Stream
{
    QByteArray bytes;
    int bands = 0;
    qint64 black = 0;
};

std::optional<Stream> escposStream(DotRows& rows)
{
    const int wb = widthBytes(rows.width);
    Stream out;
    out.bands = (rows.height + kEscposBandRows - 1) / kEscposBandRows;
    out.bytes.reserve(2 + out.bands * 8 + qsizetype(rows.height) * wb + 7);
    out.bytes.append("\x1b\x40", 2);
    for (int y0 = 0; y0 < rows.height; y0 += kEscposBandRows) {
        const int count = qMin(y0 + kEscposBandRows, rows.height) - y0;
        const char header[8] = {0x1d,
                                0x76,
                                0x30,
                                0x00,
                                char(wb & 0xff),
                                char((wb >> 8) & 0xff),
                                char(count & 0xff),
                                char((count >> 8) & 0xff)};
        out.bytes.append(header, 8);
        const qsizetype at = out.bytes.size();
        out.bytes.resize(at + qsizetype(count) * wb);
        auto* dst = reinterpret_cast<uchar*>(out.bytes.data() + at);
        for (int y = 0; y < count; ++y, dst += wb) {
            const uchar* row = rows.next();
            if (!row)
                return std::nullopt;
            packRow(row, rows, dst);
        }
    }
    out.bytes.append("\x1b\x64\x02", 3);
    out.bytes.append("\x1d\x56\x41\x00", 4);
    return out;
}

void appendLine(QByteArray& out, const QByteArray& text)
{
    out.append(text);
    out.append("\r\n", 2);
}

std::optional<Stream> tsplStream(DotRows& rows, int paperWidthMm)
{
    const int wb = widthBytes(rows.width);
    Stream out;
    out.bytes.reserve(128 + qsizetype(rows.height) * wb);
    appendLine(out.bytes, "SIZE " + QByteArray::number(paperWidthMm) + " mm, " +
                              QByteArray::number(tsplLabelLengthMm(rows.height)) + " mm");
    appendLine(out.bytes, "GAP 0 mm, 0 mm");
    appendLine(out.bytes, "SET TEAR ON");
    appendLine(out.bytes, "DIRECTION 0");
    appendLine(out.bytes, "CLS");
    out.bytes.append("BITMAP 0,0," + QByteArray::number(wb) + "," + QByteArray::number(rows.height) + ",0,");

    // TSPL's bitmap mode 0 takes a set bit as white: invert the packed rows, padding included.
    const qsizetype at = out.bytes.size();
    out.bytes.resize(at + qsizetype(rows.height) * wb);
    auto* dst = reinterpret_cast<uchar*>(out.bytes.data() + at);
    for (int y = 0; y < rows.height; ++y, dst += wb) {
        const uchar* row = rows.next();
        if (!row)
            return std::nullopt;
        out.black += packRow(row, rows, dst);
        for (int k = 0; k < wb; ++k)
            dst[k] = static_cast<uchar>(~dst[k]);
    }
    out.bytes.append("\r\n", 2);
    appendLine(out.bytes, "PRINT 1,1");
    appendLine(out.bytes, "FEED 30");
    return out;
}

QByteArray logEscpos(const Stream& out, int width, int height)
{
    qDebug().noquote().nospace() << "[ESC/POS] " << width << "×" << height << "px → " << out.bands
                                 << " GS v 0 batch" << (out.bands > 1 ? "es" : "") << ", " << out.bytes.size()
                                 << "B total";
    return out.bytes;
}

QByteArray logTspl(const Stream& out, int width, int height, int paperWidthMm)
{
    qDebug().noquote().nospace() << "[TSPL] " << width << "×" << height
                                 << " dots  widthBytes=" << widthBytes(width) << "  size=" << paperWidthMm
                                 << "mm×" << tsplLabelLengthMm(height) << "mm  black dots=" << out.black;
    if (out.black == 0)
        qDebug().noquote() << "[TSPL] ⚠ All-white bitmap — check Canvas rendering above";
    qDebug().noquote().nospace() << "[TSPL] Total command buffer: " << out.bytes.size() << " bytes";
    return out.bytes;
}

QImage decodePrintout(const QByteArray& png)
{
    if (const QSize size = pictureSize(png); size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        throw ArgumentError(QStringLiteral("The printout picture is too large: %1 × %2 pixels (at most %3 million)")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(kMaxPicturePixels / 1000000));
    const QImage image = decodePicture(png);
    if (image.isNull())
        throw ArgumentError(QStringLiteral("Cannot decode the printout picture (%1 bytes)").arg(png.size()));
    return image;
}

} // namespace

int tsplLabelLengthMm(int heightDots)
{
    // ceil(H / 203 × 25.4) in exact integers: 25.4 / 203 = 254 / 2030.
    const qint64 scaled = static_cast<qint64>(qMax(heightDots, 0)) * 254;
    return static_cast<int>((scaled + 2029) / 2030) + 10;
}

QByteArray imageToEscposRaster(const QImage& image)
{
    ImageRows rows(image);
    return logEscpos(*escposStream(rows), rows.width, rows.height);
}

QByteArray imageToTsplBytes(const QImage& image, int paperWidthMm)
{
    ImageRows rows(image);
    return logTspl(*tsplStream(rows, paperWidthMm), rows.width, rows.height, paperWidthMm);
}

QByteArray pngToEscposRaster(const QByteArray& png)
{
    // Straight from the compressed rows when the PNG is a plain one, as the renderer makes them.
    PngRowReader reader(png);
    if (reader.valid()) {
        PngRows rows(reader);
        if (const std::optional<Stream> out = escposStream(rows))
            return logEscpos(*out, rows.width, rows.height);
    }
    return imageToEscposRaster(decodePrintout(png));
}

QByteArray pngToTsplBytes(const QByteArray& png, int paperWidthMm)
{
    PngRowReader reader(png);
    if (reader.valid()) {
        PngRows rows(reader);
        if (const std::optional<Stream> out = tsplStream(rows, paperWidthMm))
            return logTspl(*out, rows.width, rows.height, paperWidthMm);
    }
    return imageToTsplBytes(decodePrintout(png), paperWidthMm);
}

} // namespace zolvo
