/*
 * Encodes pictures as 8-bit RGB PNGs and decodes PNG rows back to pixels. On the way out, addRow()
 * subtracts the row above, writeRow() cuts the result into runs of equal bytes, and
 * DeflateRunWriter appends their codes to the State's idat, which finish() wraps in chunks. Rows
 * must come top to bottom, followed by one finish(), because the stream and its checksum build up
 * as they arrive. On the way in, the PngRowReader constructor checks the header and gathers the
 * compressed data, and nextRow() inflates and unfilters a single row. decodePicture() turns to
 * Qt's decoder when the row reader refuses the bytes or fails midway.
 */
#include "printing/png_codec.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace zolvo {

namespace {

// The array also holds a terminating zero, so its users pass the length 8 themselves instead of
// taking sizeof.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr quint32 kAdlerBase = 65521;

// ---- Deflate with the fixed Huffman codes, fed with runs of equal bytes ----------------------

struct Code
{
    quint32 bits; // already bit-reversed, ready for an LSB-first stream
    int length;
};

// Deflate sends Huffman codes from the top bit down but its other fields from the low bit up;
// reversing the codes lets put() treat both alike. Code 6 in 5 bits, 00110, becomes 01100, which
// is 12.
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
            // Byte 0 gets 00110000, stored reversed as 0x0C; symbol 256, the end of a block, gets
            // seven zero bits.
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

// Code plus extra bits for every match length 3–258.
const std::array<Code, 259>& lengthCodes()
{
    static const std::array<Code, 259> table = [] {
        constexpr int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        // Entries 0 to 2 stay empty, as deflate has no match that short; run() must write literals
        // there.
        std::array<Code, 259> t{};
        for (int length = 3; length <= 258; ++length) {
            // Searching from the top gives 258 its own symbol without extra bits, not 227 plus 31.
            // Length 12 stops at base 11: symbol 265 and one extra bit of value 1, stored as 72 |
            // 1 << 7 = 200 in 8 bits.
            int i = 28;
            while (base[i] > length)
                --i;
            const Code& symbol = literalCodes()[257 + i];
            const quint32 extraValue = quint32(length - base[i]);
            t[length] = {symbol.bits | (extraValue << symbol.length), symbol.length + extra[i]};
        }
        return t;
    }();
    return table;
}

// Fixed five-bit distance code plus its extra bits, for distances 1–32768.
Code distanceCode(int distance)
{
    constexpr int base[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    // Distance 100 stops at code 12, base 65; 12 / 2 - 1 = 5 extra bits carry the remaining 35. A
    // distance below 1 would run off the front of the table.
    int code = 29;
    while (base[code] > distance)
        --code;
    const int extraBits = code < 4 ? 0 : code / 2 - 1;
    return {reverseBits(quint32(code), 5) | (quint32(distance - base[code]) << 5), 5 + extraBits};
}

// Appends a zlib stream to the caller's array, which must outlive the writer and take no other
// bytes until finish(). Each run() call continues the same block, the same checksum and the same
// match history.
class DeflateRunWriter
{
public:
    explicit DeflateRunWriter(QByteArray& out) : m_out(out)
    {
        m_out.append("\x78\x01", 2); // zlib header: deflate, 32K window, no dictionary
        put(0b011, 3);               // final block, fixed Huffman codes
    }

    // n (≥ 1) bytes of value v.
    void run(uchar v, qint64 n)
    {
        // Adler-32 of a run in closed form: a grows by n·v, b by n·a + v·n(n+1)/2. The sums are
        // reduced modulo 65521 only when they grow large, not on every run.
        const quint64 un = quint64(n);
        // A long run multiplies the sums by a large n, so they are brought below 65521 first to
        // keep the products within 64 bits.
        if (un > 65536)
            reduceAdler();
        m_b += un * m_a + quint64(v) * (un * (un + 1) / 2);
        m_a += un * v;
        // These limits leave room for the next run: with a below 2^32 and n up to 65536, b grows
        // by less than 2^49.
        if (m_a >= (quint64(1) << 32) || m_b >= (quint64(1) << 62))
            reduceAdler();

        // Matches copy from an earlier run of the same byte when one is in reach, else from as far
        // back as this run already reaches (3, 6, 12, … bytes) — never from the byte just written:
        // a distance of 1 makes an inflater copy one byte at a time, each waiting for the last.
        const Code& literal = literalCodes()[v];
        Source& source = m_sources[v];
        // The 258 held back covers the part of this run already written when the source is used:
        // have is at most 257 there, so the distance stays below 32768.
        const bool sourceUsable = source.length > 0 && m_pos - source.start <= kWindow - 258;
        qint64 have = 0;
        // Ten bytes without a usable source become three literals, a match of 3 at distance 3 and
        // a match of 4 at distance 6. The reach doubles until matches hit the limit of 258.
        while (have < n) {
            const qint64 wanted = std::min(n - have, qint64(258));
            qint64 length = 0;
            qint64 distance = 0;
            if (have >= wanted) {
                length = wanted;
                distance = have;
            } else if (sourceUsable && source.length >= wanted && wanted >= 3) {
                length = wanted;
                distance = m_pos + have - source.start;
            } else if (have >= 3) {
                length = have;
                distance = have;
            }
            // One or two bytes left over also end up here, since a match needs at least three.
            if (length < 3) {
                put(literal.bits, literal.length);
                ++have;
                continue;
            }
            const Code& lengthCode = lengthCodes()[length];
            put(lengthCode.bits, lengthCode.length);
            // In a run longer than the window the distance can be cut to 32768, because the bytes
            // there have the same value.
            const Code distanceBits = distanceCode(int(qMin<qint64>(distance, kWindow)));
            put(distanceBits.bits, distanceBits.length);
            have += length;
        }
        // A shorter run doesn't displace a usable longer source, which can serve longer matches.
        // Beyond 258 extra length brings nothing, so the nearer run wins: 260 replaces 300, but
        // 100 does not.
        if (n >= 3 && (!sourceUsable || n >= qMin<qint64>(source.length, 258)))
            source = {m_pos, n};
        m_pos += n;
    }

    // Closes the stream, so no run may follow and it must be called once.
    void finish()
    {
        put(literalCodes()[256].bits, 7); // end of block
        if (m_count > 0) {
            // Up to 31 bits may be waiting. The last byte is filled up with zero bits, since the
            // checksum has to start on a byte boundary.
            for (; m_count > 0; m_count -= 8, m_acc >>= 8)
                m_out.append(char(m_acc & 0xff));
        }
        const quint32 adler = quint32(((m_b % kAdlerBase) << 16) | (m_a % kAdlerBase));
        char tail[4];
        qToBigEndian(adler, tail);
        m_out.append(tail, 4);
    }

private:
    void reduceAdler()
    {
        m_a %= kAdlerBase;
        m_b %= kAdlerBase;
    }

    // Fewer than 32 bits wait between calls and the longest field is 18 bits (a distance code with
    // 13 extra bits), so the 64-bit accumulator can't overflow. Bits above length must be zero, or
    // they would spoil the next field.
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

    static constexpr qint64 kWindow = 32768;
    // Where an earlier run of one byte value began and how long it was; length 0 means there has
    // been none.
    struct Source
    {
        qint64 start = 0;
        qint64 length = 0;
    };

    QByteArray& m_out;
    Source m_sources[256];
    qint64 m_pos = 0; // bytes of uncompressed data so far
    quint64 m_acc = 0;
    int m_count = 0;
    // Adler-32 starts from a = 1 and b = 0. Both may stand above 65521 between runs, so finish()
    // reduces them once more.
    quint64 m_a = 1;
    quint64 m_b = 0;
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
            // Copied out with memcpy because row + end need not be aligned for a 64-bit read.
            quint64 word;
            std::memcpy(&word, row + end, 8);
            if (word != pattern)
                break;
            end += 8;
        }
        // Finishes the run bytewise, inside the word that differed or in the last few bytes of the
        // row. For 20 equal bytes the words reach 17 and this loop adds 3.
        while (end < size && row[end] == v)
            ++end;
        writer.run(v, end - pos);
        pos = end;
    }
}

// The length field counts the data alone, while the CRC covers type and data, hence its start
// after the length. An empty chunk still takes 12 bytes.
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
    // Of left (a), above (b) and upper left (c), the one nearest to a + b - c wins, with ties
    // going to a, then b. For 10, 20 and 15 the estimate is 15, so c is returned.
    const int p = a + b - c;
    const int pa = qAbs(p - a);
    const int pb = qAbs(p - b);
    const int pc = qAbs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// Undoes one row's filter, adding modulo 256. Pixels left of the row count as 0, and prev must
// hold size bytes even for the first row. Returns false for an unknown filter type.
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
        // The sum is taken as int, so 255 + 254 halves to 254 instead of wrapping first.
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

// ---- Writer --------------------------------------------------------------------------------

struct PngRgbWriter::State
{
    State(int w, int h) : width(w), height(h), stride(qsizetype(w) * 3) { idat.reserve(64 * 1024); }

    int width;
    int height;
    int rows = 0;
    qsizetype stride;
    QByteArray idat;
    // Must stay declared after idat: its constructor already appends the zlib header there.
    DeflateRunWriter deflate{idat};
    // A copy of the last row, so the caller may reuse its buffer between addRow() calls.
    QByteArray previous;
    QByteArray up;
};

PngRgbWriter::PngRgbWriter(int width, int height) : m_state(std::make_unique<State>(width, height)) {}

PngRgbWriter::~PngRgbWriter() = default;

void PngRgbWriter::addRow(const uchar* rgb)
{
    State& s = *m_state;
    // The first row has none above it; it goes out unfiltered, and the row buffers get their size
    // here.
    if (s.rows == 0) {
        s.deflate.run(0, 1); // filter "None"
        writeRow(s.deflate, rgb, s.stride);
        s.previous.resize(s.stride);
        s.up.resize(s.stride);
    } else {
        // Filter "Up": a printout's rows mostly repeat the one above, so the differences are
        // long runs of zeros, whole rows of them across white space.
        auto* up = reinterpret_cast<uchar*>(s.up.data());
        const auto* previous = reinterpret_cast<const uchar*>(s.previous.constData());
        // Differences wrap modulo 256 and the decoder's addition wraps back: 0 below 255 is stored
        // as 1, and 1 + 255 gives 0 again.
        for (qsizetype i = 0; i < s.stride; ++i)
            up[i] = uchar(rgb[i] - previous[i]);
        s.deflate.run(2, 1);
        writeRow(s.deflate, up, s.stride);
    }
    std::memcpy(s.previous.data(), rgb, size_t(s.stride));
    ++s.rows;
}

QByteArray PngRgbWriter::finish()
{
    State& s = *m_state;
    Q_ASSERT(s.rows == s.height);
    s.deflate.finish();
    // Compression, filter method and interlace stay at the zeros set here, meaning deflate, the
    // standard filters and no interlace.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(s.width), header.data());
    qToBigEndian(quint32(s.height), header.data() + 4);
    header[8] = 8; // bits a sample
    header[9] = 2; // RGB

    QByteArray png(kSignature, 8);
    // Signature, IHDR (12 + 13 bytes), the frame of IDAT with its data, and the empty IEND.
    png.reserve(8 + 25 + 12 + s.idat.size() + 12);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", s.idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray encodeRgbPng(const QImage& source)
{
    const QImage image =
        source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    PngRgbWriter writer(image.width(), image.height());
    // Scan lines may end in padding bytes; addRow() reads just width * 3 bytes of each.
    for (int y = 0; y < image.height(); ++y)
        writer.addRow(image.constScanLine(y));
    return writer.finish();
}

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

// Each early return leaves valid false, which sends decodePicture() to Qt. The row buffers are
// allocated only after the header has passed.
PngRowReader::PngRowReader(const QByteArray& bytes) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0)
        return;
    quint32 width = 0, height = 0;
    int colourType = -1;
    for (qsizetype pos = 8; pos + 12 <= size;) {
        const quint32 length = qFromBigEndian<quint32>(data + pos);
        // The loop condition keeps the subtraction from going negative; the check keeps body
        // within the input.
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
            s.idat.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        // The 12 bytes are the length, type and CRC fields. Chunks of other types are passed over
        // here.
        pos += 12 + length;
    }
    if ((colourType != 2 && colourType != 6) || width == 0 || height == 0 || width > 65535 ||
        height > 65535 || s.idat.size() < 2 || (uchar(s.idat[0]) & 0x0f) != 8)
        return;
    // Raw inflate past the two-byte zlib header: the checksum is not worth a pass over megabytes.
    if (inflateInit2(&s.zs, -15) != Z_OK)
        return;
    // Set only once zlib has been set up, so the destructor ends just a stream that was begun.
    s.inflating = true;
    // zlib reads straight from idat, so the array must not change while rows are being read.
    s.zs.next_in = reinterpret_cast<Bytef*>(s.idat.data() + 2);
    s.zs.avail_in = uInt(s.idat.size() - 2);
    s.width = int(width);
    s.height = int(height);
    s.bpp = colourType == 2 ? 3 : 4;
    s.stride = qsizetype(width) * s.bpp;
    s.filtered.resize(s.stride + 1);
    // Row 0 takes rows[1] as the row above, and the filters expect zeros there.
    s.rows[0] = QByteArray(s.stride, '\0');
    s.rows[1] = QByteArray(s.stride, '\0');
    s.valid = true;
}

PngRowReader::~PngRowReader()
{
    if (m_state->inflating)
        inflateEnd(&m_state->zs);
}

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

// Rows come strictly in order. The returned pointer stays good through the next call; the one
// after that overwrites its buffer. Null means the last row is past or the data is bad, and in the
// latter case valid() turns false.
const uchar* PngRowReader::nextRow()
{
    State& s = *m_state;
    if (!s.valid || s.row >= s.height)
        return nullptr;
    s.zs.next_out = reinterpret_cast<Bytef*>(s.filtered.data());
    s.zs.avail_out = uInt(s.filtered.size());
    // When the input runs out, inflate() reports an error for lack of progress, so a truncated
    // stream can't loop here forever.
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
    uchar* out = reinterpret_cast<uchar*>(s.rows[s.row % 2].data());
    const auto* prev = reinterpret_cast<const uchar*>(s.rows[(s.row + 1) % 2].constData());
    const auto* in = reinterpret_cast<const uchar*>(s.filtered.constData());
    if (!unfilterRow(in[0], in + 1, prev, out, s.stride, s.bpp)) {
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
        const qsizetype stride = qsizetype(reader.width()) * reader.bytesPerPixel();
        bool complete = !image.isNull();
        // A failed row drops the half-filled image, and Qt starts again from the original bytes.
        for (int y = 0; complete && y < reader.height(); ++y) {
            const uchar* row = reader.nextRow();
            complete = row != nullptr;
            if (complete)
                std::memcpy(image.scanLine(y), row, size_t(stride));
        }
        if (complete)
            return image;
    }
    QImage image;
    image.loadFromData(bytes);
    return image;
}

} // namespace zolvo
