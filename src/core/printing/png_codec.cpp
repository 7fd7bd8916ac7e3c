#include "printing/png_codec.h"

#include <QtEndian>
#include <array>
#include <cstring>
#include <zlib.h>

namespace zolvo {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr quint32 kAdlerBase = 65521;

// ---- Deflate with the fixed Huffman codes, fed with runs of equal bytes ----------------------

struct Code
{
    quint32 bits; // already bit-reversed, ready for an LSB-first stream
    int length;
};

quint32 reverseBits(quint32 code, int length)
{
    quint32 out = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        out = (out << 1) | (code & 1);
    return out;
}

// Fixed literal/length codes (symbols 0–287).
const std::array<Code, 288>& literalCodes()
{
    static const std::array<Code, 288> table = [] {
        std::array<Code, 288> t{};
        for (quint32 s = 0; s < 288; ++s) {
            if (s < 144)
                t[s] = {reverseBits(0x30 + s, 8), 8};
            else if (s < 256)
                t[s] = {reverseBits(0x190 + s - 144, 9), 9};
            else if (s < 280)
                t[s] = {reverseBits(s - 256, 7), 7};
            else
                t[s] = {reverseBits(0xC0 + s - 280, 8), 8};
        }
        return t;
    }();
    return table;
}

// Code plus extra bits for every match length 3–258, followed by distance 1 (five zero bits).
const std::array<Code, 259>& matchCodes()
{
    static const std::array<Code, 259> table = [] {
        constexpr int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        std::array<Code, 259> t{};
        for (int length = 3; length <= 258; ++length) {
            int i = 28;
            while (base[i] > length)
                --i;
            const Code& symbol = literalCodes()[257 + i];
            const quint32 extraValue = quint32(length - base[i]);
            t[length] = {symbol.bits | (extraValue << symbol.length), symbol.length + extra[i] + 5};
        }
        return t;
    }();
    return table;
}

class DeflateRunWriter
{
public:
    explicit DeflateRunWriter(QByteArray& out) : m_out(out)
    {
        m_out.append("\x78\x01", 2); // zlib header: deflate, 32K window, no dictionary
        put(0b011, 3);               // final block, fixed Huffman codes
    }

    // n (≥ 1) bytes of value v: one literal, then matches at distance 1.
    void run(uchar v, qint64 n)
    {
        // Adler-32 of a run in closed form: a grows by n·v, b by n·a + v·n(n+1)/2.
        const quint64 un = quint64(n);
        m_b = quint32((m_b + un * m_a + quint64(v) * (un * (un + 1) / 2 % kAdlerBase)) % kAdlerBase);
        m_a = quint32((m_a + un * v) % kAdlerBase);

        const Code& literal = literalCodes()[v];
        put(literal.bits, literal.length);
        qint64 left = n - 1;
        const Code& longest = matchCodes()[258];
        for (; left >= 258; left -= 258)
            put(longest.bits, longest.length);
        if (left >= 3) {
            const Code& match = matchCodes()[left];
            put(match.bits, match.length);
            left = 0;
        }
        for (; left > 0; --left)
            put(literal.bits, literal.length);
    }

    void finish()
    {
        put(literalCodes()[256].bits, 7); // end of block
        if (m_count > 0) {
            for (; m_count > 0; m_count -= 8, m_acc >>= 8)
                m_out.append(char(m_acc & 0xff));
        }
        const quint32 adler = (m_b << 16) | m_a;
        char tail[4];
        qToBigEndian(adler, tail);
        m_out.append(tail, 4);
    }

private:
    void put(quint32 bits, int length)
    {
        m_acc |= quint64(bits) << m_count;
        m_count += length;
        if (m_count >= 32) {
            char word[4];
            qToLittleEndian(quint32(m_acc), word);
            m_out.append(word, 4);
            m_acc >>= 32;
            m_count -= 32;
        }
    }

    QByteArray& m_out;
    quint64 m_acc = 0;
    int m_count = 0;
    quint32 m_a = 1;
    quint32 m_b = 0;
};

// Emits one row as runs; whole 8-byte words are compared at a time across long runs.
void writeRow(DeflateRunWriter& writer, const uchar* row, qsizetype size)
{
    qsizetype pos = 0;
    while (pos < size) {
        const uchar v = row[pos];
        quint64 pattern;
        std::memset(&pattern, v, sizeof pattern);
        qsizetype end = pos + 1;
        while (end + 8 <= size) {
            quint64 word;
            std::memcpy(&word, row + end, 8);
            if (word != pattern)
                break;
            end += 8;
        }
        while (end < size && row[end] == v)
            ++end;
        writer.run(v, end - pos);
        pos = end;
    }
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const qsizetype crcFrom = png.size();
    png.append(type, 4);
    png.append(data);
    const quint32 crc = quint32(
        crc32(0, reinterpret_cast<const Bytef*>(png.constData() + crcFrom), uInt(png.size() - crcFrom)));
    char crcBytes[4];
    qToBigEndian(crc, crcBytes);
    png.append(crcBytes, 4);
}

// ---- Decoding ------------------------------------------------------------------------------

inline uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = qAbs(p - a);
    const int pb = qAbs(p - b);
    const int pc = qAbs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

bool unfilterRow(int filter, const uchar* in, const uchar* prev, uchar* out, qsizetype size, int bpp)
{
    switch (filter) {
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

// The fast road; a null image sends the caller to Qt's decoder.
QImage decodeSimplePng(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0)
        return {};
    quint32 width = 0, height = 0;
    int colourType = -1;
    QByteArray idat;
    for (qsizetype pos = 8; pos + 12 <= size;) {
        const quint32 length = qFromBigEndian<quint32>(data + pos);
        if (length > quint32(size - pos - 12))
            return {};
        const uchar* type = data + pos + 4;
        const uchar* body = data + pos + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13)
                return {};
            width = qFromBigEndian<quint32>(body);
            height = qFromBigEndian<quint32>(body + 4);
            colourType = body[9];
            // 8 bits a sample, deflate, standard filters, no interlace.
            if (body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return {};
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + length;
    }
    if ((colourType != 2 && colourType != 6) || width == 0 || height == 0 || width > 65535 ||
        height > 65535 || idat.size() < 2)
        return {};

    const int bpp = colourType == 2 ? 3 : 4;
    const qsizetype stride = qsizetype(width) * bpp;
    QByteArray raw(qsizetype(height) * (stride + 1), Qt::Uninitialized);
    z_stream stream{};
    // Raw inflate past the two-byte zlib header: the checksum is not worth a pass over megabytes.
    if ((uchar(idat[0]) & 0x0f) != 8 || inflateInit2(&stream, -15) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(idat.data() + 2);
    stream.avail_in = uInt(idat.size() - 2);
    stream.next_out = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_out = uInt(raw.size());
    const int status = inflate(&stream, Z_FINISH);
    const bool complete = status == Z_STREAM_END && stream.total_out == uLong(raw.size());
    inflateEnd(&stream);
    if (!complete)
        return {};

    QImage image(int(width), int(height), colourType == 2 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    const QByteArray zeros(stride, '\0');
    const uchar* prev = reinterpret_cast<const uchar*>(zeros.constData());
    const auto* in = reinterpret_cast<const uchar*>(raw.constData());
    for (quint32 y = 0; y < height; ++y, in += stride + 1) {
        uchar* out = image.scanLine(int(y));
        if (!unfilterRow(in[0], in + 1, prev, out, stride, bpp))
            return {};
        prev = out;
    }
    return image;
}

} // namespace

QByteArray encodeRgbPng(const QImage& source)
{
    const QImage image =
        source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = qsizetype(width) * 3;

    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits a sample
    header[9] = 2; // RGB

    QByteArray idat;
    idat.reserve(64 * 1024);
    DeflateRunWriter writer(idat);
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        // A row equal to the one above is sent as filter "Up" with all-zero differences.
        if (y > 0 && std::memcmp(row, image.constScanLine(y - 1), size_t(stride)) == 0) {
            writer.run(2, 1);
            writer.run(0, stride);
        } else {
            writer.run(0, 1);
            writeRow(writer, row, stride);
        }
    }
    writer.finish();

    QByteArray png(kSignature, 8);
    png.reserve(8 + 25 + 12 + idat.size() + 12);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QImage decodePicture(const QByteArray& bytes)
{
    QImage image = decodeSimplePng(bytes);
    if (image.isNull())
        image.loadFromData(bytes);
    return image;
}

} // namespace zolvo
