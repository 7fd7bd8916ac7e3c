/*
 * Decodes 8-bit RGB and RGBA PNGs row by row, hands other pictures to Qt, and holds both to the
 * same limit on pixels. The PngRowReader constructor checks the header and joins the IDAT data;
 * each nextRow() then inflates one row and unfilters it against the one before, kept in a second
 * buffer. decodePicture() falls back to Qt only after pictureSize() has shown dimensions within
 * the limit. pictureFileProblem() applies that limit to a file before a caller decodes it.
 */
#include "printing/png_reader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace zolvo {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// ---- Decoding ------------------------------------------------------------------------------

inline uchar paeth(int a, int b, int c)
{
    // With left 50, above 60 and upper left 52 the estimate is 58; above is nearest, 2 away, so 60
    // is returned.
    const int p = a + b - c;
    const int pa = qAbs(p - a);
    const int pb = qAbs(p - b);
    const int pc = qAbs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// One row on its way through the PNG filters.
struct FilteredRow
{
    int filter;        // the row's filter type, 0 to 4
    const uchar* in;   // the filtered bytes
    // For the first row this is a row of zeros, which leaves the "Up" filter without effect there.
    const uchar* prev; // the row above, already unfiltered
    uchar* out;        // where the unfiltered row goes
    // The leading filter byte is not counted.
    qsizetype size;    // bytes a row
    int bpp;           // bytes a pixel
};

// Later pixels build on earlier ones in out, so the loops must run from left to right. False means
// a filter type outside 0 to 4, and out is then untouched.
bool unfilterRow(const FilteredRow& row)
{
    const uchar* in = row.in;
    const uchar* prev = row.prev;
    uchar* out = row.out;
    const qsizetype size = row.size;
    const int bpp = row.bpp;
    switch (row.filter) {
    case 0:
        std::memcpy(out, in, size_t(size));
        return true;
    case 1:
        for (qsizetype i = 0; i < size; ++i)
            out[i] = uchar(in[i] + (i >= bpp ? out[i - bpp] : 0));
        return true;
    case 2:
        for (qsizetype i = 0; i < size; ++i)
            out[i] = uchar(in[i] + prev[i]);
        return true;
    case 3:
        for (qsizetype i = 0; i < size; ++i)
            out[i] = uchar(in[i] + (((i >= bpp ? out[i - bpp] : 0) + prev[i]) >> 1));
        return true;
    case 4:
        for (qsizetype i = 0; i < size; ++i)
            out[i] = uchar(in[i] + paeth(i >= bpp ? out[i - bpp] : 0, prev[i], i >= bpp ? prev[i - bpp] : 0));
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Reader --------------------------------------------------------------------------------

struct PngRowReader::State
{
    bool valid = false;
    int width = 0;
    int height = 0;
    int bpp = 0;
    qsizetype stride = 0;
    int row = 0;
    QByteArray idat;
    z_stream zs{};
    bool inflating = false;
    QByteArray filtered; // filter byte + row
    QByteArray rows[2];  // current and previous unfiltered rows
};

PngRowReader::PngRowReader(const QByteArray& bytes) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    // The smallest input worth reading: the signature and a complete IHDR chunk.
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0)
        return;
    quint32 width = 0, height = 0;
    // Stays -1 when there is no IHDR, and the colour type check after the loop then refuses the
    // input.
    int colourType = -1;
    for (qsizetype pos = 8; pos + 12 <= size;) {
        const quint32 length = qFromBigEndian<quint32>(data + pos);
        if (length > quint32(size - pos - 12))
            return;
        const uchar* type = data + pos + 4;
        const uchar* body = data + pos + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13)
                return;
            width = qFromBigEndian<quint32>(body);
            height = qFromBigEndian<quint32>(body + 4);
            colourType = body[9];
            // 8 bits a sample, deflate, standard filters, no interlace.
            if (body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One zlib stream may be split over several IDAT chunks at arbitrary points, so the
            // parts are joined before inflating.
            s.idat.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + length;
    }
    // The product is taken in 64 bits, as 65535 × 65535 is about 4.29 billion and would not fit an
    // int. The length test comes before idat[0] is read and before two bytes are subtracted from
    // the size.
    if ((colourType != 2 && colourType != 6) || width == 0 || height == 0 || width > 65535 ||
        height > 65535 || qint64(width) * height > kMaxPicturePixels || s.idat.size() < 2 ||
        (uchar(s.idat[0]) & 0x0f) != 8)
        return;
    // Raw inflate past the two-byte zlib header: the checksum is not worth a pass over megabytes.
    if (inflateInit2(&s.zs, -15) != Z_OK)
        return;
    s.inflating = true;
    s.zs.next_in = reinterpret_cast<Bytef*>(s.idat.data() + 2);
    s.zs.avail_in = uInt(s.idat.size() - 2);
    s.width = int(width);
    s.height = int(height);
    // Colour type 2 is RGB and 6 is RGBA.
    s.bpp = colourType == 2 ? 3 : 4;
    s.stride = qsizetype(width) * s.bpp;
    s.filtered.resize(s.stride + 1);
    s.rows[0] = QByteArray(s.stride, '\0');
    s.rows[1] = QByteArray(s.stride, '\0');
    s.valid = true;
}

// Inflating is separate from valid because a bad row clears valid while zlib's memory still has to
// be released.
PngRowReader::~PngRowReader()
{
    if (m_state->inflating)
        inflateEnd(&m_state->zs);
}

// True after construction means the header was accepted; it can still turn false when a later row
// proves bad.
bool PngRowReader::valid() const
{
    return m_state->valid;
}
int PngRowReader::width() const
{
    return m_state->width;
}
int PngRowReader::height() const
{
    return m_state->height;
}
int PngRowReader::bytesPerPixel() const
{
    return m_state->bpp;
}

const uchar* PngRowReader::nextRow()
{
    State& s = *m_state;
    if (!s.valid || s.row >= s.height)
        return nullptr;
    s.zs.next_out = reinterpret_cast<Bytef*>(s.filtered.data());
    s.zs.avail_out = uInt(s.filtered.size());
    // The stream may end exactly with the last row, so its end is no error in itself; what counts
    // is whether the row was filled.
    while (s.zs.avail_out > 0) {
        const int status = inflate(&s.zs, Z_SYNC_FLUSH);
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK) {
            s.valid = false;
            return nullptr;
        }
    }
    if (s.zs.avail_out > 0) { // the data ended inside this row
        s.valid = false;
        return nullptr;
    }
    // The two buffers swap roles by the parity of the row number: row 5 is written to rows[1] and
    // reads row 4 from rows[0].
    uchar* out = reinterpret_cast<uchar*>(s.rows[s.row % 2].data());
    const auto* prev = reinterpret_cast<const uchar*>(s.rows[(s.row + 1) % 2].constData());
    const auto* in = reinterpret_cast<const uchar*>(s.filtered.constData());
    if (!unfilterRow(
            {.filter = in[0], .in = in + 1, .prev = prev, .out = out, .size = s.stride, .bpp = s.bpp})) {
        s.valid = false;
        return nullptr;
    }
    ++s.row;
    return out;
}

QImage decodePicture(const QByteArray& bytes)
{
    PngRowReader reader(bytes);
    if (reader.valid()) {
        QImage image(reader.width(), reader.height(),
                     reader.bytesPerPixel() == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
        // Bytes of actual pixels, which may be fewer than a QImage line holds with its padding.
        const qsizetype stride = qsizetype(reader.width()) * reader.bytesPerPixel();
        // The image is null when its memory could not be allocated; no row is read then.
        bool complete = !image.isNull();
        for (int y = 0; complete && y < reader.height(); ++y) {
            const uchar* row = reader.nextRow();
            complete = row != nullptr;
            if (complete)
                std::memcpy(image.scanLine(y), row, size_t(stride));
        }
        if (complete)
            return image;
    }
    // A PNG the row reader refused for its size arrives here too, and the same limit stops it
    // before Qt decodes it. Bytes whose size can't be told give a null image.
    const QSize size = pictureSize(bytes);
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image;
    image.loadFromData(bytes);
    return image;
}

QSize pictureSize(const QByteArray& bytes)
{
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

// Returns an empty string when the file may be decoded, else a message for people.
QString pictureFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 does not exist").arg(path);
    // Must come before the reader opens the path, since opening a FIFO would wait for a writer.
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return QStringLiteral("%1 is not a picture (%2)").arg(path, reader.errorString());
    // Multiplied in 64 bits: 50000 × 50000 is 2.5 billion, more than an int holds.
    if (qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QStringLiteral("%1 is too large: %2 × %3 pixels (at most %4 million)")
            .arg(path)
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxPicturePixels / 1000000);
    return {};
}

} // namespace zolvo
