// The printout PNG writer and reader: what is written decodes, with Qt's own decoder and ours,
// to exactly the dots that went in; other PNG kinds still decode.
#include "png_fixture.h"
#include "printing/bw_bitmap.h"
#include "printing/bw_png_writer.h"
#include "printing/png_reader.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <zlib.h>

using namespace zolvo;

namespace {

// Dots in runs of random length, with some rows repeating the one above, like printed text.
PackedBitmap runsPattern(int width, int height, quint32 seed, int maxRun)
{
    PackedBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // Zeroed bits mean white, so the loop below only has to set the black dots.
    bitmap.bits.fill('\0', qsizetype(bitmap.bytesPerRow()) * height);
    QRandomGenerator random(seed);
    auto* bits = reinterpret_cast<uchar*>(bitmap.bits.data());
    for (int y = 0; y < height; ++y) {
        uchar* row = bits + qsizetype(y) * bitmap.bytesPerRow();
        // Row 0 has no row above to copy, so the y test must come first. About one in three later
        // rows is a repeat.
        if (y > 0 && random.bounded(3) == 0) {
            std::memcpy(row, row - bitmap.bytesPerRow(), size_t(bitmap.bytesPerRow()));
            continue;
        }
        bool black = random.bounded(2);
        for (int x = 0; x < width;) {
            const int run = 1 + int(random.bounded(maxRun));
            // The last run is clipped at the row's end: at width 65, a run of 20 from dot 60 sets
            // dots 60 to 64 only. The leftmost dot is the high bit of its byte, so dot 10 is mask
            // 0x20 in byte 1.
            for (int i = x; i < qMin(width, x + run); ++i)
                if (black)
                    row[i >> 3] |= uchar(0x80 >> (i & 7));
            x += run;
            black = !black;
        }
    }
    return bitmap;
}

bool sameDots(const PackedBitmap& bitmap, const QImage& image)
{
    // An image that failed to decode is null and has size 0 x 0, so it fails here before any pixel
    // is read.
    if (image.size() != QSize(bitmap.width, bitmap.height))
        return false;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const bool black = (bitmap.row(y)[x >> 3] >> (7 - (x & 7))) & 1;
            // The mask drops alpha, so only pure black or pure white counts as a match.
            if ((image.pixel(x, y) & 0xffffff) != (black ? 0u : 0xffffffu))
                return false;
        }
    return true;
}

} // namespace

class BwPngTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maxRun");
        QTest::addRow("1 dot") << 1 << 1 << 1;
        QTest::addRow("7 wide") << 7 << 20 << 3;
        QTest::addRow("63 wide") << 63 << 20 << 5;
        QTest::addRow("64 wide") << 64 << 20 << 70;
        QTest::addRow("65 wide") << 65 << 20 << 70;
        QTest::addRow("receipt, fine detail") << 576 << 300 << 4;
        QTest::addRow("receipt, long runs") << 576 << 300 << 400;
        // Each raw row is 1 + 3000 * 3 = 9001 bytes, so 40 rows make 360,040, far more than
        // deflate can look back over.
        QTest::addRow("beyond the 32K window") << 3000 << 40 << 2000;
    }

    void roundTrip()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, maxRun);
        // The seed depends only on the row's own figures, so a failing case repeats exactly: 64
        // wide with runs up to 70 gives 2054.
        const PackedBitmap bitmap = runsPattern(width, height, quint32(width * 31 + maxRun), maxRun);
        const QByteArray png = encodePackedPng(bitmap);

        // The signature takes 8 bytes, the IHDR length and type 8, width and height 8; bit depth
        // and colour type follow at 24.
        QCOMPARE(png.mid(24, 2), QByteArray("\x08\x02", 2)); // 8-bit RGB
        // zlib checks the stream's own checksum; Qt's decoder checks the chunks.
        const qsizetype idatLength = qFromBigEndian<quint32>(png.constData() + 33);
        // Each row is a filter byte plus three bytes a dot. IHDR ends at byte 33, where the IDAT
        // length stands; its data starts at 41, after the type. This expects one IDAT holding the
        // whole stream.
        QByteArray raw(qsizetype(height) * (width * 3 + 1), '\0');
        uLongf rawLength = uLongf(raw.size());
        QCOMPARE(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength,
                            reinterpret_cast<const Bytef*>(png.constData() + 41), uLong(idatLength)),
                 Z_OK);
        // A stream that is too long already fails above; this catches one that is too short.
        QCOMPARE(qsizetype(rawLength), raw.size());
        QVERIFY(sameDots(bitmap, QImage::fromData(png)));
        QVERIFY(sameDots(bitmap, decodePicture(png)));
    }

    void paddingBitsIgnored()
    {
        PackedBitmap bitmap;
        bitmap.width = 10;
        bitmap.height = 1;
        bitmap.bits = QByteArray::fromHex("80ff"); // dot 0 and dots 8, 9 black; six padding bits set
        const QImage image = decodePicture(encodePackedPng(bitmap));
        QCOMPARE(image.width(), 10);
        // The same ten dots with the padding clear; the image was decoded before this change.
        bitmap.bits = QByteArray::fromHex("80c0");
        QVERIFY(sameDots(bitmap, image));
    }

    void readsOtherKinds_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addRow("RGB") << QImage::Format_RGB32;
        QTest::addRow("RGBA") << QImage::Format_ARGB32;
        QTest::addRow("grey") << QImage::Format_Grayscale8;
        QTest::addRow("1-bit") << QImage::Format_Mono;
        QTest::addRow("palette") << QImage::Format_Indexed8;
    }

    void readsOtherKinds()
    {
        QFETCH(QImage::Format, format);
        // 37 dots end five bits into a byte, so the 1-bit case has a partly used last byte.
        const PackedBitmap bitmap = runsPattern(37, 9, 7, 6);
        const QImage source = decodePicture(encodePackedPng(bitmap)).convertToFormat(format);
        const QImage decoded = decodePicture(zolvo::testing::qtPng(source));
        QVERIFY(sameDots(bitmap, decoded.convertToFormat(QImage::Format_RGB32)));
    }

    void damagedBytes()
    {
        const QByteArray png = encodePackedPng(runsPattern(64, 16, 3, 10));
        QVERIFY(decodePicture(png.left(png.size() / 2)).isNull());
        QVERIFY(decodePicture(QByteArrayLiteral("GIF89a")).isNull());
        // The closing IEND chunk is only 12 bytes, so a cut of 40 reaches well past it.
        PngRowReader truncated(png.left(png.size() - 40));
        int rows = 0;
        while (truncated.nextRow())
            ++rows;
        // Rows decoded before the cut may still be handed out, but not all 16.
        QVERIFY(rows < 16);
    }
};

QTEST_GUILESS_MAIN(BwPngTest)
#include "bw_png_test.moc"
