#include "printing/raster_encoder.h"

#include "printing/png_codec.h"
#include "utils/errors.h"

#include <QDebug>
#include <QtGlobal>

namespace zolvo {

namespace {

QImage decodePrintout(const QByteArray& png)
{
    const QImage image = decodePicture(png);
    if (image.isNull())
        throw ArgumentError(QStringLiteral("Cannot decode the printout picture (%1 bytes)").arg(png.size()));
    return image;
}

// Reads dots straight from the decoded rows: byte layouts with a plain red byte need no
// conversion; anything else is brought to non-premultiplied ARGB so that "red" means the stored red.
class RowPacker
{
public:
    explicit RowPacker(const QImage& image) : m_width(image.width())
    {
        constexpr int argbRed = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 1; // B, G, R, A in memory
        switch (image.format()) {
        case QImage::Format_RGB888:
            m_image = image;
            m_step = 3;
            m_redOffset = 0;
            break;
        case QImage::Format_RGBA8888:
        case QImage::Format_RGBX8888:
            m_image = image;
            m_step = 4;
            m_redOffset = 0;
            break;
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
            m_image = image;
            m_step = 4;
            m_redOffset = argbRed;
            break;
        default:
            m_image = image.convertToFormat(QImage::Format_ARGB32);
            m_step = 4;
            m_redOffset = argbRed;
            break;
        }
    }

    int widthBytes() const { return (m_width + 7) / 8; }

    // Packs row y into out (widthBytes() bytes): leftmost dot in bit 7, set bit = black dot,
    // padding bits past the right edge clear. Returns the number of black dots.
    int pack(int y, uchar* out) const
    {
        const int step = m_step;
        const uchar* red = m_image.constScanLine(y) + m_redOffset;
        int black = 0;
        const int fullBytes = m_width / 8;
        for (int k = 0; k < fullBytes; ++k) {
            uint byte = 0;
            for (int i = 0; i < 8; ++i, red += step)
                byte = (byte << 1) | (*red < 128 ? 1u : 0u);
            out[k] = static_cast<uchar>(byte);
            black += qPopulationCount(byte);
        }
        if (const int rest = m_width % 8) {
            uint byte = 0;
            for (int i = 0; i < rest; ++i, red += step)
                byte = (byte << 1) | (*red < 128 ? 1u : 0u);
            byte <<= 8 - rest;
            out[fullBytes] = static_cast<uchar>(byte);
            black += qPopulationCount(byte);
        }
        return black;
    }

private:
    QImage m_image;
    int m_width;
    int m_step = 4;
    int m_redOffset = 0;
};

void appendLine(QByteArray& out, const QByteArray& text)
{
    out.append(text);
    out.append("\r\n", 2);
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
    const RowPacker packer(image);
    const int width = image.width();
    const int height = image.height();
    const int wb = packer.widthBytes();
    const int bands = (height + kEscposBandRows - 1) / kEscposBandRows;

    QByteArray out;
    out.reserve(2 + bands * 8 + qsizetype(height) * wb + 7);
    out.append("\x1b\x40", 2);
    for (int y0 = 0; y0 < height; y0 += kEscposBandRows) {
        const int rows = qMin(y0 + kEscposBandRows, height) - y0;
        const char header[8] = {0x1d,
                                0x76,
                                0x30,
                                0x00,
                                char(wb & 0xff),
                                char((wb >> 8) & 0xff),
                                char(rows & 0xff),
                                char((rows >> 8) & 0xff)};
        out.append(header, 8);
        const qsizetype at = out.size();
        out.resize(at + qsizetype(rows) * wb);
        auto* dst = reinterpret_cast<uchar*>(out.data() + at);
        for (int y = y0; y < y0 + rows; ++y, dst += wb)
            packer.pack(y, dst);
    }
    out.append("\x1b\x64\x02", 3);
    out.append("\x1d\x56\x41\x00", 4);

    qDebug().noquote().nospace() << "[ESC/POS] " << width << "×" << height << "px → " << bands
                                 << " GS v 0 batch" << (bands > 1 ? "es" : "") << ", " << out.size()
                                 << "B total";
    return out;
}

QByteArray imageToTsplBytes(const QImage& image, int paperWidthMm)
{
    const RowPacker packer(image);
    const int width = image.width();
    const int height = image.height();
    const int wb = packer.widthBytes();
    const int lengthMm = tsplLabelLengthMm(height);

    QByteArray out;
    out.reserve(128 + qsizetype(height) * wb);
    appendLine(out,
               "SIZE " + QByteArray::number(paperWidthMm) + " mm, " + QByteArray::number(lengthMm) + " mm");
    appendLine(out, "GAP 0 mm, 0 mm");
    appendLine(out, "SET TEAR ON");
    appendLine(out, "DIRECTION 0");
    appendLine(out, "CLS");
    out.append("BITMAP 0,0," + QByteArray::number(wb) + "," + QByteArray::number(height) + ",0,");

    // TSPL's bitmap mode 0 takes a set bit as white: invert the packed rows, padding included.
    qint64 black = 0;
    const qsizetype at = out.size();
    out.resize(at + qsizetype(height) * wb);
    auto* dst = reinterpret_cast<uchar*>(out.data() + at);
    for (int y = 0; y < height; ++y, dst += wb) {
        black += packer.pack(y, dst);
        for (int k = 0; k < wb; ++k)
            dst[k] = static_cast<uchar>(~dst[k]);
    }

    qDebug().noquote().nospace() << "[TSPL] " << width << "×" << height << " dots  widthBytes=" << wb
                                 << "  size=" << paperWidthMm << "mm×" << lengthMm
                                 << "mm  black dots=" << black;
    if (black == 0)
        qDebug().noquote() << "[TSPL] ⚠ All-white bitmap — check Canvas rendering above";

    out.append("\r\n", 2);
    appendLine(out, "PRINT 1,1");
    appendLine(out, "FEED 30");
    qDebug().noquote().nospace() << "[TSPL] Total command buffer: " << out.size() << " bytes";
    return out;
}

QByteArray pngToEscposRaster(const QByteArray& png)
{
    return imageToEscposRaster(decodePrintout(png));
}

QByteArray pngToTsplBytes(const QByteArray& png, int paperWidthMm)
{
    return imageToTsplBytes(decodePrintout(png), paperWidthMm);
}

} // namespace zolvo
