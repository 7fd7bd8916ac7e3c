// ESC/POS and TSPL streams, byte for byte, and the raster decoded back to the picture's dots.
#include "png_fixture.h"
#include "printing/png_reader.h"
#include "printing/raster_encoder.h"
#include "utils/errors.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

using namespace zolvo;

namespace {

// A pure black-and-white picture with a reproducible pattern of dots.
QImage patternImage(int width, int height, quint32 seed)
{
    // RGB888 takes three bytes a pixel, so dot x starts at byte 3 * x of its scan line. Rows may
    // end in alignment bytes, which is why each one is reached through scanLine.
    QImage image(width, height, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // About one dot in three is black. The three channels get the same value, so a reader
            // that looks only at red sees the same picture as one that works out luminance. The
            // same seed and size give the same dots again.
            const uchar v = random.bounded(3) == 0 ? 0 : 255;
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = v;
        }
    }
    return image;
}

// Reads red alone, with black below 128. This is the rule otherPixelFormatsUseRed pins down for
// the encoder, so the tests that use it compare like with like.
bool isBlack(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y)) < 128;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the table from which the
// slot of the same name fetches one row per run. The pictures are built in memory, and the
// expected streams are spelled out or recomputed here.
class RasterEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    // The raster follows from the dots. In row 0, x = 0 and x = 7 set the outer bits of the first
    // byte (81) and x = 9 sets the second bit of the next (40). In row 1 only x = 8 is black,
    // giving 00 80.
    void escposSmallPictureByteExact()
    {
        // 10 × 2: two bytes a row, the last six bits of each row are padding.
        QImage image(10, 2, QImage::Format_RGB888);
        image.fill(Qt::white);
        image.setPixelColor(0, 0, Qt::black);
        image.setPixelColor(7, 0, Qt::black);
        image.setPixelColor(9, 0, Qt::black);
        image.setPixelColor(8, 1, Qt::black);
        // In order: ESC @ to initialise, GS v 0 in mode 0, the width as 2 bytes and the height as
        // 2 rows (both low byte first), the raster, ESC d to feed 2 lines, and GS V to cut.
        const QByteArray expected = QByteArray::fromHex("1b40"
                                                        "1d763000"
                                                        "0200"
                                                        "0200"
                                                        "8140"
                                                        "0080"
                                                        "1b6402"
                                                        "1d564100");
        QCOMPARE(pngToEscposRaster(zolvo::testing::qtPng(image)), expected);
    }

    void tsplSmallPictureByteExact()
    {
        QImage image(10, 2, QImage::Format_RGB888);
        image.fill(Qt::white);
        // Clears the top bit of the first byte, so row 0 becomes 7f ff.
        image.setPixelColor(0, 0, Qt::black);
        // Dot 9 is the second bit of the second byte. Clearing it turns ff into bf, so row 1
        // becomes ff bf.
        image.setPixelColor(9, 1, Qt::black);
        // The length of 11 mm comes from the 2 dot rows, a fraction of a millimetre rounded up to
        // 1, plus 10. BITMAP takes its width in bytes (2) and its height in dots (2).
        QByteArray expected = "SIZE 58 mm, 11 mm\r\nGAP 0 mm, 0 mm\r\nSET TEAR ON\r\nDIRECTION 0\r\nCLS\r\n"
                              "BITMAP 0,0,2,2,0,";
        // Inverted: black dots are 0 bits, padding bits are 1.
        expected += QByteArray::fromHex("7fff"
                                        "ffbf");
        expected += "\r\nPRINT 1,1\r\nFEED 30\r\n";
        QCOMPARE(pngToTsplBytes(zolvo::testing::qtPng(image), 58), expected);
    }

    void escposBands_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("bandRows");
        QTest::addRow("255") << 576 << 255 << QList<int>{255};
        // 256 is the first row count that needs the high byte of the header field: it is stored as
        // 00 01.
        QTest::addRow("256") << 576 << 256 << QList<int>{256};
        QTest::addRow("1662") << 384 << 1662 << QList<int>{1662};
        // A band holds at most 1662 rows, so row 1663 opens a second band with a header of its
        // own. The case before this one fills a single band exactly.
        QTest::addRow("1663") << 576 << 1663 << QList<int>{1662, 1};
        QTest::addRow("3325") << 512 << 3325 << QList<int>{1662, 1662, 1};
        // 100 dots need 13 bytes a row, or 104 bits, which leaves 4 padding bits for the test to
        // check.
        QTest::addRow("100 wide") << 100 << 3 << QList<int>{3};
    }

    void escposBands()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<int>, bandRows);
        const QImage image = patternImage(width, height, quint32(width * 7919 + height));
        const QByteArray png = zolvo::testing::qtPng(image);
        // Rounds up to whole bytes: 576 dots give 72 and 100 dots give 13.
        const int wb = (width + 7) / 8;

        const QString plural = bandRows.size() > 1 ? QStringLiteral("es") : QString();
        // Two bytes initialise, each band adds an 8-byte header, and the feed (3) and cut (4) come
        // once at the end. For 576 × 1663 that is 2 + 16 + 119736 + 7 = 119761.
        const qsizetype length = 2 + bandRows.size() * 8 + qsizetype(height) * wb + 3 + 4;
        // Has to be registered before the encoder runs. QTest also fails the test if the message
        // never arrives, so this checks the logged size, band count and length.
        QTest::ignoreMessage(QtDebugMsg, QStringLiteral("[ESC/POS] %1×%2px → %3 GS v 0 batch%4, %5B total")
                                             .arg(width)
                                             .arg(height)
                                             .arg(bandRows.size())
                                             .arg(plural)
                                             .arg(length)
                                             .toUtf8());
        const QByteArray out = pngToEscposRaster(png);
        QCOMPARE(out.size(), length);
        QVERIFY(out.startsWith(QByteArray::fromHex("1b401d763000")));
        QVERIFY(out.endsWith(QByteArray::fromHex("1b64021d564100")));

        // Walk the bands, check each header and rebuild the picture from the raster.
        const auto* bytes = reinterpret_cast<const uchar*>(out.constData());
        // Starts behind the two bytes of ESC @, at the first band header.
        qsizetype at = 2;
        int y = 0;
        for (int band = 0; band < bandRows.size(); ++band) {
            QCOMPARE(out.mid(at, 4), QByteArray::fromHex("1d763000"));
            // Width in bytes and rows in dots are both 16-bit values with the low byte first.
            QCOMPARE(bytes[at + 4] | (bytes[at + 5] << 8), wb);
            const int rows = bytes[at + 6] | (bytes[at + 7] << 8);
            QCOMPARE(rows, bandRows[band]);
            at += 8;
            // r restarts with each band while y runs on through the picture, so a row lost or
            // repeated where two bands meet shows up as wrong dots.
            for (int r = 0; r < rows; ++r, ++y) {
                for (int x = 0; x < wb * 8; ++x) {
                    // The leftmost dot is the highest bit: x % 8 == 0 tests 0x80 and x % 8 == 7
                    // tests 0x01.
                    const bool bit = bytes[at + x / 8] & (0x80 >> (x % 8));
                    if (x < width) {
                        if (bit != isBlack(image, x, y))
                            QFAIL(qPrintable(QStringLiteral("dot %1,%2 differs").arg(x).arg(y)));
                    } else if (bit) {
                        QFAIL("padding bit set");
                    }
                }
                at += wb;
            }
        }
        QCOMPARE(y, height);
        // What remains after the last band must be exactly the 3 feed bytes and 4 cut bytes.
        QCOMPARE(at, out.size() - 7);
    }

    void tsplStream_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QByteArray>("sizeLine");
        // 1000 dots at 203 to the inch are 125.1 mm, rounded up to 126, plus 10 gives 136.
        QTest::addRow("80mm receipt") << 576 << 1000 << 80 << QByteArray("SIZE 80 mm, 136 mm");
        QTest::addRow("58mm long") << 384 << 2000 << 58 << QByteArray("SIZE 58 mm, 261 mm");
        // A 576-dot picture would suit 80 mm paper, yet SIZE must say 58: the paper width comes
        // from the argument and is not derived from the picture.
        QTest::addRow("paper not from width") << 576 << 1015 << 58 << QByteArray("SIZE 58 mm, 137 mm");
        QTest::addRow("100 wide") << 100 << 5 << 80 << QByteArray("SIZE 80 mm, 11 mm");
    }

    void tsplStream()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, paper);
        QFETCH(QByteArray, sizeLine);
        const QImage image = patternImage(width, height, quint32(height));
        const QByteArray out = pngToTsplBytes(zolvo::testing::qtPng(image), paper);
        const int wb = (width + 7) / 8;

        // Must match to the byte, because its length is also the offset at which the raster is
        // read below.
        const QByteArray head = sizeLine +
                                "\r\nGAP 0 mm, 0 mm\r\nSET TEAR ON\r\nDIRECTION 0\r\nCLS\r\nBITMAP 0,0," +
                                QByteArray::number(wb) + "," + QByteArray::number(height) + ",0,";
        const QByteArray tail = "\r\nPRINT 1,1\r\nFEED 30\r\n";
        QVERIFY2(out.startsWith(head), out.left(120).constData());
        QVERIFY(out.endsWith(tail));
        // Checked before the dots are read. A wrong size ends the test here, so the indexing below
        // stays inside the buffer.
        QCOMPARE(out.size(), head.size() + qsizetype(height) * wb + tail.size());

        const auto* data = reinterpret_cast<const uchar*>(out.constData()) + head.size();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < wb * 8; ++x) {
                const bool bit = data[qsizetype(y) * wb + x / 8] & (0x80 >> (x % 8));
                // A set bit is white; padding is white.
                const bool expected = x < width ? !isBlack(image, x, y) : true;
                if (bit != expected)
                    QFAIL(qPrintable(QStringLiteral("bit %1,%2 differs").arg(x).arg(y)));
            }
        }
    }

    // The rows fit one rule: dots × 25.4 / 203, rounded up to whole millimetres, plus 10.
    void labelLength_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("length");
        QTest::addRow("0") << 0 << 10;
        QTest::addRow("1") << 1 << 11;
        // One inch is 25.4 mm, rounded up to 26, plus 10 gives 36.
        QTest::addRow("203 = one inch") << 203 << 36;
        QTest::addRow("1000") << 1000 << 136;
        // 1015 dots are 5 inches, exactly 127 mm. Rounding up must not add a millimetre here, so
        // the length is 137 and not 138.
        QTest::addRow("1015 exact mm") << 1015 << 137;
        QTest::addRow("2000") << 2000 << 261;
    }

    void labelLength()
    {
        QFETCH(int, height);
        QFETCH(int, length);
        QCOMPARE(tsplLabelLengthMm(height), length);
    }

    void emptyPicture()
    {
        // A null image yields no GS v 0 block, just the initialise, feed and cut commands.
        QCOMPARE(imageToEscposRaster(QImage()), QByteArray::fromHex("1b40"
                                                                    "1b6402"
                                                                    "1d564100"));
        // TSPL keeps its full command frame for a null image: BITMAP has zero width and height and
        // no data, and the label is the bare 10 mm.
        const QByteArray tspl = imageToTsplBytes(QImage(), 80);
        QVERIFY(tspl.contains("SIZE 80 mm, 10 mm\r\n"));
        QVERIFY(tspl.contains("BITMAP 0,0,0,0,0,\r\nPRINT 1,1\r\n"));
    }

    void allWhiteWarnsButEncodes()
    {
        QImage image(16, 4, QImage::Format_RGB888);
        image.fill(Qt::white);
        QTest::ignoreMessage(QtDebugMsg, "[TSPL] 16×4 dots  widthBytes=2  size=80mm×11mm  black dots=0");
        QTest::ignoreMessage(QtDebugMsg, "[TSPL] ⚠ All-white bitmap — check Canvas rendering above");
        // The first call uses up the two messages above and supplies the buffer length, which the
        // third message contains. The second call encodes the same picture again to check that
        // message.
        const QByteArray out = pngToTsplBytes(zolvo::testing::qtPng(image), 80);
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QStringLiteral("[TSPL] Total command buffer: %1 bytes").arg(out.size())));
        pngToTsplBytes(zolvo::testing::qtPng(image), 80);
    }

    void otherPixelFormatsUseRed()
    {
        // An RGBA picture whose red decides, whatever green and blue say.
        QImage image(8, 1, QImage::Format_RGBA8888);
        image.fill(QColor(255, 0, 0, 255));
        image.setPixelColor(1, 0, QColor(127, 255, 255, 255));
        image.setPixelColor(2, 0, QColor(128, 0, 0, 255));
        // The raster starts at byte 10, after ESC @ (2) and the band header (8). Red is 255, 127
        // and 128 in the first three dots, and only 127 lies below 128, so just the second bit is
        // set: 40.
        QCOMPARE(imageToEscposRaster(image).mid(10, 1), QByteArray::fromHex("40"));
    }

    void undecodableBytesThrow()
    {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, pngToEscposRaster("not a picture"));
        QVERIFY_THROWS_EXCEPTION(ArgumentError, pngToTsplBytes(QByteArray(), 80));
    }

    // A 2 KB file can announce 65535 × 65535 pixels; it is refused from its header, quickly and
    // without the gigabytes, with a message that says why. Tall printouts stay allowed.
    void absurdPicturesAreRefusedFromTheHeader()
    {
        const QByteArray huge = zolvo::testing::announcedPng(65535, 65535);
        QVERIFY(huge.size() < 4096);
        // The decoder itself answers with a null image and does not throw; the encoders below turn
        // the refusal into an ArgumentError.
        QVERIFY(zolvo::decodePicture(huge).isNull());
        // The unary plus turns each captureless lambda into a plain function pointer. Without it
        // the two lambdas would have different types and could not share one initializer list.
        for (const auto& encode : {+[](const QByteArray& b) { return zolvo::pngToEscposRaster(b); },
                                   +[](const QByteArray& b) { return zolvo::pngToTsplBytes(b, 80); }}) {
            try {
                encode(huge);
                QFAIL("a 4-gigapixel picture was encoded");
            } catch (const zolvo::ArgumentError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("too large")), qPrintable(e.message()));
            }
        }
        // 576 × 100,000 (a printout 12 m long) is within bounds: only its cut data fails it.
        try {
            // Passing does not depend on whether this throws: an ArgumentError is accepted as long
            // as its message does not blame the size.
            zolvo::pngToEscposRaster(zolvo::testing::announcedPng(576, 100000));
        } catch (const zolvo::ArgumentError& e) {
            QVERIFY2(!e.message().contains(QStringLiteral("too large")), qPrintable(e.message()));
        }
    }
};

// Runs on a QCoreApplication, with no GUI platform. That is enough here, as QImage is filled dot
// by dot and no text is drawn.
QTEST_GUILESS_MAIN(RasterEncoderTest)
#include "raster_encoder_test.moc"
