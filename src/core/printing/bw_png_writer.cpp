#include "printing/bw_png_writer.h"

#include <QSize>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <zlib.h>

namespace zolvo {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr quint32 kAdlerBase = 65521;

// ---- Deflate with the fixed Huffman codes, fed with runs of equal bytes ----------------------

struct Code
{
    quint32 bits; // bit-reversed in the tables, ready for an LSB-first stream
    int length;
};

// The same code with its bits in the order an LSB-first stream sends them.
Code reversed(Code code)
{
    quint32 out = 0;
    quint32 in = code.bits;
    for (int i = 0; i < code.length; ++i, in >>= 1)
        out = (out << 1) | (in & 1);
    return {out, code.length};
}

// Fixed literal/length codes (symbols 0–287).
const std::array<Code, 288>& literalCodes()
{
    static const std::array<Code, 288> table = [] {
        std::array<Code, 288> t{};
        for (quint32 s = 0; s < 288; ++s) {
            if (s < 144)
                t[s] = reversed({0x30 + s, 8});
            else if (s < 256)
                t[s] = reversed({0x190 + s - 144, 9});
            else if (s < 280)
                t[s] = reversed({s - 256, 7});
            else
                t[s] = reversed({0xC0 + s - 280, 8});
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
        std::array<Code, 259> t{};
        for (int length = 3; length <= 258; ++length) {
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
    int code = 29;
    while (base[code] > distance)
        --code;
    const int extraBits = code < 4 ? 0 : code / 2 - 1;
    return {reversed({quint32(code), 5}).bits | (quint32(distance - base[code]) << 5), 5 + extraBits};
}

// `count` bytes of the same `value`.
struct ByteRun
{
    uchar value;
    qint64 count;
};

class DeflateRunWriter
{
public:
    explicit DeflateRunWriter(QByteArray& out) : m_out(out)
    {
        m_out.append("\x78\x01", 2); // zlib header: deflate, 32K window, no dictionary
        put({0b011, 3});             // final block, fixed Huffman codes
    }

    // run.count (≥ 1) bytes of run.value.
    void add(ByteRun run)
    {
        const uchar v = run.value;
        const qint64 n = run.count;
        // Adler-32 of a run in closed form: a grows by n·v, b by n·a + v·n(n+1)/2. The sums are
        // reduced modulo 65521 only when they grow large, not on every run.
        const quint64 un = quint64(n);
        if (un > 65536)
            reduceAdler();
        m_b += un * m_a + quint64(v) * (un * (un + 1) / 2);
        m_a += un * v;
        if (m_a >= (quint64(1) << 32) || m_b >= (quint64(1) << 62))
            reduceAdler();

        // Matches copy from an earlier run of the same byte when one is in reach, else from as far
        // back as this run already reaches (3, 6, 12, … bytes) — never from the byte just written:
        // a distance of 1 makes an inflater copy one byte at a time, each waiting for the last.
        const Code& literal = literalCodes()[v];
        Source& source = m_sources[v];
        const bool sourceUsable = source.length > 0 && m_pos - source.start <= kWindow - 258;
        qint64 have = 0;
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
            if (length < 3) {
                put(literal);
                ++have;
                continue;
            }
            const Code& lengthCode = lengthCodes()[length];
            put(lengthCode);
            const Code distanceBits = distanceCode(int(qMin<qint64>(distance, kWindow)));
            put(distanceBits);
            have += length;
        }
        if (n >= 3 && (!sourceUsable || n >= qMin<qint64>(source.length, 258)))
            source = {m_pos, n};
        m_pos += n;
    }

    void finish()
    {
        put(literalCodes()[256]); // end of block
        if (m_count > 0) {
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

    void put(Code code)
    {
        m_acc |= quint64(code.bits) << m_count;
        m_count += code.length;
        if (m_count >= 32) {
            char word[4];
            qToLittleEndian(quint32(m_acc), word);
            m_out.append(word, 4);
            m_acc >>= 32;
            m_count -= 32;
        }
    }

    static constexpr qint64 kWindow = 32768;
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
    quint64 m_a = 1;
    quint64 m_b = 0;
};

void appendChunk(QByteArray& png, const char (&type)[5], const QByteArray& data)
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

// Bits of a packed row, 64 dots at a time; rows are padded to whole words with zeros.
inline quint64 word(const uchar* bits, int index)
{
    quint64 w;
    std::memcpy(&w, bits + qsizetype(index) * 8, 8);
    return qFromBigEndian(w);
}

inline bool bitAt(const uchar* bits, int x)
{
    return (bits[x >> 3] >> (7 - (x & 7))) & 1;
}

// First dot at or after x whose bit equals `value`, or width.
int findBit(const uchar* bits, int x, int width, bool value)
{
    const quint64 flip = value ? 0 : ~quint64(0);
    while (x < width) {
        const int index = x / 64;
        const quint64 w = (word(bits, index) ^ flip) & (~quint64(0) >> (x % 64));
        if (w)
            return qMin(width, index * 64 + std::countl_zero(w));
        x = (index + 1) * 64;
    }
    return width;
}

} // namespace

struct BwPngWriter::State
{
    explicit State(QSize size)
        : width(size.width()), height(size.height()), padded(qsizetype((size.width() + 63) / 64) * 8)
    {
        current.fill('\0', padded);
        previous.fill('\0', padded);
        diff.fill('\0', padded);
        idat.reserve(64 * 1024);
    }

    int width;
    int height;
    int rows = 0;
    qsizetype padded;
    QByteArray current, previous, diff;
    QByteArray idat;
    DeflateRunWriter deflate{idat};
};

BwPngWriter::BwPngWriter(int width, int height) : m_state(std::make_unique<State>(QSize(width, height))) {}

BwPngWriter::~BwPngWriter() = default;

void BwPngWriter::addRow(const uchar* packed)
{
    State& s = *m_state;
    const int width = s.width;
    auto* cur = reinterpret_cast<uchar*>(s.current.data());
    std::memcpy(cur, packed, size_t((width + 7) / 8));
    if (width % 8)
        cur[width / 8] &= uchar(0xff << (8 - width % 8));

    if (s.rows == 0) {
        // Filter "None": black dots are 0, 0, 0 and white dots 255, 255, 255.
        s.deflate.add({0, 1});
        for (int x = 0; x < width;) {
            const bool black = bitAt(cur, x);
            const int end = findBit(cur, x, width, !black);
            s.deflate.add({uchar(black ? 0 : 255), qint64(end - x) * 3});
            x = end;
        }
    } else {
        // Filter "Up": an unchanged dot is 0, a dot turned black is 0 − 255 = 1, one turned white 255.
        const auto* prev = reinterpret_cast<const uchar*>(s.previous.constData());
        auto* diff = reinterpret_cast<uchar*>(s.diff.data());
        for (qsizetype i = 0; i < s.padded; ++i)
            diff[i] = cur[i] ^ prev[i];
        s.deflate.add({2, 1});
        for (int x = 0; x < width;) {
            if (!bitAt(diff, x)) {
                const int end = findBit(diff, x, width, true);
                s.deflate.add({0, qint64(end - x) * 3});
                x = end;
                continue;
            }
            const bool black = bitAt(cur, x);
            const int end = qMin(findBit(diff, x, width, false), findBit(cur, x, width, !black));
            s.deflate.add({uchar(black ? 1 : 255), qint64(end - x) * 3});
            x = end;
        }
    }
    s.current.swap(s.previous);
    ++s.rows;
}

QByteArray BwPngWriter::finish()
{
    State& s = *m_state;
    Q_ASSERT(s.rows == s.height);
    s.deflate.finish();
    QByteArray header(13, '\0');
    qToBigEndian(quint32(s.width), header.data());
    qToBigEndian(quint32(s.height), header.data() + 4);
    header[8] = 8; // bits a sample
    header[9] = 2; // RGB

    QByteArray png(kSignature, 8);
    png.reserve(8 + 25 + 12 + s.idat.size() + 12);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", s.idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace zolvo
