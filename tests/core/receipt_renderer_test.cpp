// Receipt and ticket pictures: sizes, pure black and white, the layout's fixed steps, pictures,
// font fallback and the thresholding rule.
#include "png_fixture.h"
#include "printing/bw_bitmap.h"
#include "printing/print_canvas.h"
#include "printing/print_samples.h"
#include "printing/receipt_renderer.h"
#include "printing/ticket_renderer.h"
#include "utils/fonts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

using namespace zolvo;

namespace {

// PNG header: 8-bit depth, colour type 2 (RGB without alpha).
bool isEightBitRgbPng(const QByteArray& png)
{
    // The 8-byte signature, the chunk's length and type (4 bytes each) and the width and height (4
    // each) come first, which puts the depth at byte 24 and the colour type at 25. The size is
    // tested before those bytes are read.
    return png.startsWith("\x89PNG\r\n\x1a\n") && png.size() > 26 && png.at(24) == 8 && png.at(25) == 2;
}

// Every pixel exactly black or white.
bool isPureBlackWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Masks the alpha byte away, which pixel() returns as ff for opaque pictures.
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (p != 0 && p != 0xffffff)
                return false;
        }
    }
    return true;
}

// Exact black, unlike a threshold test: a grey dot counts as not black.
bool isBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xffffff) == 0;
}

// Bounding box of the black dots inside rows [top, bottom).
QRect blackBox(const QImage& image, int top, int bottom)
{
    // Starts as a null rectangle, which the first black dot replaces. With no black dot it stays
    // invalid, and callers use isValid to ask whether anything was printed there.
    QRect box;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isBlack(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The common starting point of the layout tests. The test mark is off and the date fixed, so two
// renderings differ only in what a test changes.
ReceiptInput baseReceipt()
{
    ReceiptInput in = testReceiptSample();
    in.testMark = false;
    in.dateText = QStringLiteral("15/12/2026  09:30");
    return in;
}

// Builds an order line with both names, a quantity and a unit price; the other fields keep their
// defaults.
OrderItem line(const QString& lao, qint64 quantity, double price)
{
    OrderItem item;
    item.nameLaoSnapshot = lao;
    item.nameSnapshot = QStringLiteral("Item");
    item.quantity = quantity;
    item.priceSnapshot = price;
    return item;
}

} // namespace

class ReceiptRendererTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run and deleted at its end. Writing a picture under a name used before
    // replaces the earlier file.
    QTemporaryDir m_dir;

    QString writePicture(const QString& name, const QImage& image)
    {
        const QString path = m_dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first rendering, since the expected text heights hold for the
        // embedded fonts.
        QVERIFY(registerEmbeddedFonts());
        QVERIFY(m_dir.isValid());
    }

    void widthFollowsPaper_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("width");
        QTest::addRow("58") << 58 << 384;
        QTest::addRow("76") << 76 << 512;
        // 110 is not one of the known paper widths and gets the 576 dots of 80 mm paper.
        QTest::addRow("80") << 80 << 576;
        QTest::addRow("other") << 110 << 576;
    }

    void widthFollowsPaper()
    {
        QFETCH(int, paper);
        QFETCH(int, width);
        ReceiptInput in = baseReceipt();
        in.paperWidth = paper;
        in.vatEnabled = true;
        in.usdRate = 21000;
        // Also requires the count of black pixels to be above zero, so a blank receipt fails even
        // if its size is right.
        QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(
                QStringLiteral(
                    "^\\[Canvas\\] Rendered %1×\\d+ px — black pixels: [1-9]\\d* \\(\\d+\\.\\d%\\)$")
                    .arg(width)));
        const QByteArray png = buildReceiptBitmap(in);
        QVERIFY(isEightBitRgbPng(png));
        const QImage image = QImage::fromData(png);
        QCOMPARE(image.width(), width);
        QVERIFY(image.height() > 600);
        QVERIFY(isPureBlackWhite(image));
    }

    // Each optional block moves everything below it by its fixed step, so the picture's height
    // changes by exactly that much.
    void heightSteps_data()
    {
        // The rows wrap their lambdas in Change because QTest checks that a value has exactly the
        // column's type, and a bare lambda has a type of its own.
        QTest::addColumn<std::function<void(ReceiptInput&)>>("change");
        QTest::addColumn<int>("delta");
        using Change = std::function<void(ReceiptInput&)>;
        QTest::addRow("VAT block") << Change([](ReceiptInput& in) { in.vatEnabled = true; }) << 92;
        QTest::addRow("dollar line") << Change([](ReceiptInput& in) { in.usdRate = 21000; }) << 36;
        QTest::addRow("baht line") << Change([](ReceiptInput& in) { in.thbRate = 600; }) << 36;
        QTest::addRow("cashier") << Change([](ReceiptInput& in) {
            in.cashierName = QStringLiteral("ນາງ ແກ້ວ");
        }) << 40;
        QTest::addRow("phone") << Change([](ReceiptInput& in) { in.phone = QStringLiteral("020 5555 1234"); })
                               << 38;
        // Removing the name also removes its step of 60, so the receipt gets shorter by that much.
        QTest::addRow("no shop name") << Change([](ReceiptInput& in) { in.shopName.clear(); }) << -60;
        QTest::addRow("address") << Change([](ReceiptInput& in) {
            in.address = QStringLiteral("ບ້ານ ສີສະຫວາດ");
        }) << 49;
        // The blank line between the two address lines takes no space: only two steps of 49 are
        // added.
        QTest::addRow("address on two lines")
            << Change([](ReceiptInput& in) { in.address = QStringLiteral("ບ້ານ ສີສະຫວາດ\r\n\nນະຄອນຫຼວງວຽງຈັນ"); })
            << 2 * 49;
        // The footer line (49) takes the place of the thanks line (40), so the receipt grows by
        // just 9.
        QTest::addRow("footer in place of the thanks")
            << Change([](ReceiptInput& in) { in.footer = QStringLiteral("ພົບກັນໃໝ່"); }) << 49 - 40;
        QTest::addRow("footer on two lines")
            << Change([](ReceiptInput& in) { in.footer = QStringLiteral("ພົບກັນໃໝ່\nWiFi: cafe1234"); })
            << 2 * 49 - 40;
        // A footer of nothing but spaces counts as empty.
        QTest::addRow("blank footer keeps the thanks")
            << Change([](ReceiptInput& in) { in.footer = QStringLiteral("  "); }) << 0;
        QTest::addRow("test mark") << Change([](ReceiptInput& in) { in.testMark = true; }) << 40;
        QTest::addRow("reprint") << Change([](ReceiptInput& in) { in.isReprint = true; }) << 40;
        // The pre-check mark adds 40 and the payment block takes away 114, so the receipt is 74
        // dots shorter.
        QTest::addRow("pre-check drops payment")
            << Change([](ReceiptInput& in) { in.isPrecheck = true; }) << 40 - 114;
        QTest::addRow("card: no cash lines")
            << Change([](ReceiptInput& in) { in.paymentMethod = QStringLiteral("card"); }) << -76;
        // Payment methods can arrive as the Lao label as well as the code, and both must count as
        // cash.
        QTest::addRow("Lao cash word keeps cash lines")
            << Change([](ReceiptInput& in) { in.paymentMethod = QStringLiteral("ເງິນສົດ"); }) << 0;
        QTest::addRow("cash lines off") << Change([](ReceiptInput& in) { in.showCashLines = false; }) << -76;
        // The sample has three lines of 50 dots each.
        QTest::addRow("no lines") << Change([](ReceiptInput& in) { in.lines.clear(); }) << -3 * 50;
        // A picture that cannot be read leaves no gap either, so the height stays the same.
        QTest::addRow("unreadable QR")
            << Change([](ReceiptInput& in) { in.qrPath = QStringLiteral("/nonexistent.png"); }) << 0;
        QTest::addRow("unreadable logo")
            << Change([](ReceiptInput& in) { in.logoPath = QStringLiteral("/nonexistent.png"); }) << 0;
    }

    void heightSteps()
    {
        QFETCH(std::function<void(ReceiptInput&)>, change);
        QFETCH(int, delta);
        const ReceiptInput base = baseReceipt();
        ReceiptInput changed = base;
        change(changed);
        // Only the difference is compared, so a change to the sample or to a part both receipts
        // share does not disturb these rows.
        QCOMPARE(renderReceipt(changed).image.height() - renderReceipt(base).image.height(), delta);
    }

    void longNameGrowsItsRow()
    {
        ReceiptInput shortName = baseReceipt();
        shortName.lines = {line(QStringLiteral("ເຝີ"), 1, 30000)};
        ReceiptInput longName = shortName;
        const QString name = QStringLiteral("ຕຳໝາກຫຸ່ງໃສ່ປູປາແດກ ແບບລາວແທ້ ເຜັດຫຼາຍ ບໍ່ໃສ່ຜັກ");
        longName.lines = {line(name, 1, 30000)};

        // Used for measuring only; nothing is drawn on it, so its height does not matter.
        PrintCanvas canvas(576, 10);
        // The name column of 80 mm paper: 576 less the two margins (40), the number column (32)
        // and the other three columns (80, 90, 110) leaves 224, and 4 dots are kept clear, giving
        // 220.
        const qreal h = canvas.layout(name, 28, false, 576 - 40 - 32 - 80 - 90 - 110 - 4).height;
        // Makes sure the name really wraps. If it fitted the normal row, the growth measured below
        // would prove nothing.
        QVERIFY(h > 48);
        const int grown = renderReceipt(longName).image.height() - renderReceipt(shortName).image.height();
        // A row is the name's height plus 20 but at least 48, so a block 100 dots high would add
        // 72. One dot of tolerance covers rounding to whole dots.
        QVERIFY2(qAbs(grown - (h + 20 - 48)) <= 1, qPrintable(QString::number(grown)));
    }

    // Numbers too wide for their column are set smaller rather than running into the next
    // column; what still does not fit wraps and the row grows, never overlapping the rule below.
    void numbersKeepToTheirColumns_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("gapFrom");
        QTest::addColumn<int>("gapTo");
        // Between the price column's end and the widest line total, which keeps 6 dots clear.
        QTest::addRow("58") << 58 << 20 + 20 + 134 + 50 + 60 << 384 - 20 - 80 + 6;
        // The start adds up the left margin and the columns through the unit price (392); the end
        // is the left edge of the total column plus its 6 clear dots (398). The other papers give
        // 284 to 290 and 446 to 452, a strip of 6 dots each time.
        QTest::addRow("76") << 76 << 20 + 28 + 194 + 70 + 80 << 512 - 20 - 100 + 6;
        QTest::addRow("80") << 80 << 20 + 32 + 224 + 80 + 90 << 576 - 20 - 110 + 6;
    }

    void numbersKeepToTheirColumns()
    {
        QFETCH(int, paper);
        QFETCH(int, gapFrom);
        QFETCH(int, gapTo);
        ReceiptInput in = baseReceipt();
        in.paperWidth = paper;
        // Three at 125,000 make a line total of 375,000, so both number columns hold six digits.
        in.lines = {line(QStringLiteral("ກາເຟ"), 3, 125000)};
        const QImage image = renderReceipt(in).image;
        // The only row spans y 240 to 288 (shop name, table, date and header above it).
        for (int y = 240; y < 288; ++y)
            for (int x = gapFrom; x < gapTo; ++x)
                if (isBlack(image, x, y))
                    QFAIL(qPrintable(QStringLiteral("dot %1,%2 black").arg(x).arg(y)));
        // Shows that the row was drawn at the expected place; otherwise an empty strip would pass
        // the check above.
        QVERIFY(blackBox(image, 240, 288).isValid());

        // A unit price of seven digits cannot fit 58 mm even when smaller: its row grows.
        ReceiptInput large = in;
        large.lines = {line(QStringLiteral("ກາເຟ"), 3, 1250000)};
        const int grown = renderReceipt(large).image.height() - image.height();
        // On the two wider papers seven digits still fit when set smaller, so the row keeps its
        // height.
        QVERIFY(paper == 58 ? grown > 0 : grown == 0);
    }

    void logoScaledToAtMost320_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<QSize>("drawn");
        QTest::addRow("640 wide on 80") << 80 << QSize(640, 100) << QSize(320, 50);
        // 320 is a fixed limit and not a share of the width: 58 mm paper, with 384 dots, gets the
        // same logo as 80 mm.
        QTest::addRow("640 wide on 58") << 58 << QSize(640, 100) << QSize(320, 50);
        // A logo below the limit is never enlarged.
        QTest::addRow("200 wide kept") << 76 << QSize(200, 60) << QSize(200, 60);
    }

    void logoScaledToAtMost320()
    {
        QFETCH(int, paper);
        QFETCH(QSize, logo);
        QFETCH(QSize, drawn);
        QImage picture(logo, QImage::Format_RGB32);
        picture.fill(QColor(0x20, 0x40, 0x90)); // dark blue prints black
        ReceiptInput in = baseReceipt();
        in.paperWidth = paper;
        in.logoPath = writePicture(QStringLiteral("logo.png"), picture);
        const QImage image = renderReceipt(in).image;
        const int width = receiptWidthDots(paper);
        // The logo comes first on the receipt, 24 dots from the top and centred: on 576 dots a
        // 320-dot logo starts at x = 128. The search reaches two rows past it, so a logo drawn too
        // tall is noticed.
        QCOMPARE(blackBox(image, 0, 24 + drawn.height() + 2),
                 QRect((width - drawn.width()) / 2, 24, drawn.width(), drawn.height()));
        // Everything below moved down by the drawn height + 16.
        in.logoPath.clear();
        QCOMPARE(image.height() - renderReceipt(in).image.height(), drawn.height() + 16);
    }

    // A logo of absurd shape or size, or a logo path that is a FIFO: the receipt still prints in
    // its normal size (the logo at most as tall as the paper is wide, or left out) and nothing
    // blocks.
    void absurdLogosStayBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("logoHeight"); // drawn, -1 for left out
        // One dot wide and a million high: the height is cut down to the paper's 576 dots.
        QTest::addRow("1 × 1,000,000 pixels") << "thin" << 576;
        QTest::addRow("65535 × 65535 announced") << "huge" << -1;
        QTest::addRow("a FIFO") << "fifo" << -1;
    }

    void absurdLogosStayBounded()
    {
        QFETCH(QString, kind);
        QFETCH(int, logoHeight);
        ReceiptInput in = baseReceipt();
        in.paperWidth = 80;
        // The height without a logo, from which each case is measured.
        const int without = renderReceipt(in).image.height();
        const QString path = m_dir.filePath(kind + QStringLiteral(".png"));
        if (kind == u"thin") {
            // One byte a pixel keeps this tall picture at a few megabytes in memory.
            QImage thin(1, 1000000, QImage::Format_Grayscale8);
            thin.fill(0);
            QVERIFY(thin.save(path, "PNG"));
        } else if (kind == u"huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(testing::announcedPng(65535, 65535));
        } else {
            // Opening a FIFO for reading normally waits until something writes to it, and nothing
            // does here. A renderer that simply opened the path would hang the test.
            QVERIFY(::mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
        }
        in.logoPath = path;
        const int with = renderReceipt(in).image.height();
        // A drawn logo adds its height plus 16, so the thin one gives 592. One that is left out
        // adds nothing, not even the gap.
        QCOMPARE(with - without, logoHeight < 0 ? 0 : logoHeight + 16);
    }

    void changedPictureFileIsReadAgain()
    {
        QImage small(100, 40, QImage::Format_RGB32);
        small.fill(Qt::black);
        ReceiptInput in = baseReceipt();
        in.logoPath = writePicture(QStringLiteral("changing-logo.png"), small);
        const int before = renderReceipt(in).image.height();
        QCOMPARE(renderReceipt(in).image.height(), before); // from the cache, same picture

        QImage tall(100, 90, QImage::Format_RGB32);
        tall.fill(Qt::black);
        // Same path, new content. A cache that went by the path alone would return the old
        // picture.
        writePicture(QStringLiteral("changing-logo.png"), tall);
        // The logo grew from 40 to 90 dots.
        QCOMPARE(renderReceipt(in).image.height(), before + 50);
        QFile::remove(in.logoPath);
        // With the file gone, the cached picture must not be used either: the logo's 40 dots and
        // its gap of 16 disappear from the original height.
        QCOMPARE(renderReceipt(in).image.height(), before - 40 - 16);
    }

    void qrDrawnAt396Sharp_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addRow("80: centred") << 80;
        QTest::addRow("76: centred") << 76;
        // The picture is 396 dots wide and the paper 384, so 12 dots have to go.
        QTest::addRow("58: 6 dots cut each side") << 58;
    }

    void qrDrawnAt396Sharp()
    {
        QFETCH(int, paper);
        // A 2 × 2 checker: scaled without smoothing, each square is exactly 198 dots.
        QImage picture(2, 2, QImage::Format_RGB32);
        // Black at the top left and bottom right, white in the other two squares.
        picture.fill(Qt::white);
        picture.setPixel(0, 0, 0xff000000);
        picture.setPixel(1, 1, 0xff000000);
        ReceiptInput in = baseReceipt();
        in.paperWidth = paper;
        in.qrPath = writePicture(QStringLiteral("qr.png"), picture);
        const QImage image = renderReceipt(in).image;
        const int width = image.width();
        // The picture sits above the closing line (40) and the bottom margin (32).
        const int top = image.height() - 32 - 40 - 412;
        // Negative on 58 mm paper: (384 - 396) / 2 = -6, so the first six columns of the picture
        // fall off the left edge. On 80 mm paper it is 90.
        const int left = (width - 396) / 2;
        for (int y = top; y < top + 396; ++y) {
            // Kept inside the image, since the picture's own range runs past both edges on 58 mm
            // paper.
            for (int x = qMax(0, left); x < qMin(width, left + 396); ++x) {
                // Black where both halves agree: left and top, or right and bottom. Grey or
                // blurred edges from smoothing would shift the line at dot 198.
                const bool expected = (x - left < 198) == (y - top < 198);
                if (isBlack(image, x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("dot %1,%2").arg(x).arg(y)));
            }
        }
        if (paper == 58) {
            // Cut at both edges: the first and last columns are still inside the picture.
            QVERIFY(isBlack(image, 0, top) && !isBlack(image, width - 1, top));
            // Row 300 lies in the lower half of the picture, where the two colours have changed
            // sides.
            QVERIFY(!isBlack(image, 0, top + 300) && isBlack(image, width - 1, top + 300));
        } else {
            // Looks at the dots just outside the picture, each beside a black square, so a picture
            // one dot too wide would be caught.
            QVERIFY(!isBlack(image, left - 1, top) && !isBlack(image, left + 396, top + 300));
        }
    }

    void textFallsBackToGlyphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("Lao") << QStringLiteral("ເຂົ້າໜຽວໄກ່");
        QTest::addRow("Latin and digits") << QStringLiteral("Latte Cold 123,450");
        QTest::addRow("Chinese") << QStringLiteral("中文 珍珠奶茶");
    }

    void textFallsBackToGlyphs()
    {
        QFETCH(QString, text);
        PrintCanvas canvas(576, 10);
        // Both weights are tried, because a bold face may lack characters that the regular one
        // has.
        for (const bool bold : {false, true}) {
            const TextBlock block = canvas.layout(text, 28, bold, 536);
            int glyphs = 0;
            // The layout gives a separate run for each font it used, so the runs also show which
            // fallback font supplied the characters.
            for (const QGlyphRun& run : block.layout->glyphRuns()) {
                for (const quint32 glyph : run.glyphIndexes()) {
                    QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName())); // 0 is the empty box
                    ++glyphs;
                }
            }
            // A lower bound that keeps the loop from passing on a text that produced no glyphs at
            // all. Glyphs and characters need not match one to one.
            QVERIFY(glyphs >= text.count(QChar(u' ')) + 2);
        }
    }

    // Lao has no spaces between words: lines must end between words, never inside a syllable.
    void laoWrapsBetweenWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        // 130 is the name column of 58 mm paper, 134 dots, less the 4 kept clear. The 220 used for
        // 80 mm paper comes from 224 in the same way.
        QTest::addRow("58 mm name column") << QStringLiteral("ກາເຟລາເຕ້(ເຢັນ)") << 130;
        QTest::addRow("long dish, 58 mm") << QStringLiteral("ຕຳໝາກຫຸ່ງໃສ່ປູປາແດກແຊບໆ ແບບລາວແທ້ ເຜັດຫຼາຍ") << 130;
        QTest::addRow("long dish, 80 mm") << QStringLiteral("ຕຳໝາກຫຸ່ງໃສ່ປູປາແດກແຊບໆ ແບບລາວແທ້ ເຜັດຫຼາຍ") << 220;
        QTest::addRow("thanks, narrow") << QStringLiteral("ຂອບໃຈທີ່ນຳໃຊ້ບໍລິການ") << 120;
    }

    void laoWrapsBetweenWords()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        PrintCanvas canvas(576, 10);
        const TextBlock block = canvas.layout(text, 28, false, width);
        const QTextLayout& layout = *block.layout;
        // A text that fits on one line would test no break at all.
        QVERIFY(layout.lineCount() > 1);
        QString joined;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            QString piece = layout.text().mid(line.textStart(), line.textLength());
            // A QTextLayout marks a forced line break with this character. It is not part of the
            // dish name and would upset the comparison at the end.
            piece.remove(QChar(QChar::LineSeparator));
            const QString trimmed = piece.trimmed();
            // A word that could not be broken would stick out here, since a line may be laid out
            // wider than it was asked to be.
            QVERIFY2(line.naturalTextWidth() <= width, qPrintable(trimmed));
            const char16_t first = trimmed.front().unicode();
            const char16_t last = trimmed.back().unicode();
            // The repetition mark and the vowel and tone marks above or below a letter belong to
            // what precedes them, so none of them may open a line.
            QVERIFY2(first != u'ໆ' && QChar(first).category() != QChar::Mark_NonSpacing, qPrintable(trimmed));
            QVERIFY2(!(last >= 0x0EC0 && last <= 0x0EC4), qPrintable(trimmed)); // ເ ແ ໂ ໃ ໄ lead a syllable
            joined += piece;
        }
        // Breaking the lines must neither lose nor repeat a character. Spaces are left out on both
        // sides because the layout may handle them differently at the end of a line.
        QCOMPARE(joined.remove(u' '), QString(text).remove(u' '));
    }

    void thresholdAndComposite_data()
    {
        QTest::addColumn<QRgb>("premultiplied");
        QTest::addColumn<bool>("white");
        QTest::addRow("header grey DDDDDD") << qRgb(0xDD, 0xDD, 0xDD) << true;
        QTest::addRow("stripe F5F5F5") << qRgb(0xF5, 0xF5, 0xF5) << true;
        QTest::addRow("red CC0000") << qRgb(0xCC, 0, 0) << false;
        // 180 itself is already white; the next row falls just below it because its blue is 178.
        QTest::addRow("luminance 180") << qRgb(180, 180, 180) << true;
        QTest::addRow("luminance 179") << qRgb(180, 180, 178) << false;
        // Transparent dots show the white paper, although their stored colour values are zero.
        QTest::addRow("transparent") << qPremultiply(qRgba(0, 0, 0, 0)) << true;
        // Black at alpha 100 over white leaves 255 - 100 = 155, below 180 and so black. At alpha
        // 60 it leaves 195, which is white.
        QTest::addRow("black at alpha 100") << qPremultiply(qRgba(0, 0, 0, 100)) << false;
        QTest::addRow("black at alpha 60") << qPremultiply(qRgba(0, 0, 0, 60)) << true;
        QTest::addRow("yellow logo colour") << qRgb(0xFF, 0xD0, 0x00) << true;
    }

    void thresholdAndComposite()
    {
        QFETCH(QRgb, premultiplied);
        QFETCH(bool, white);
        QImage canvas(3, 2, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(premultiplied);
        // The canvas is two rows high but only one is asked for, so the result must be cut to that
        // height and the black count must cover 3 dots, not 6.
        const BwBitmap bw = thresholdToBlackWhite(canvas, 1);
        QCOMPARE(bw.image.size(), QSize(3, 1));
        QCOMPARE(bw.image.format(), QImage::Format_RGB888);
        QCOMPARE(bw.image.pixel(2, 0) & 0xffffff, white ? 0xffffffu : 0u);
        QCOMPARE(bw.blackPixels, white ? 0 : 3);
    }

    void methodLabels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addRow("cash") << "cash" << QStringLiteral("ເງິນສົດ");
        QTest::addRow("qr") << "qr" << QStringLiteral("QR ໂອນເງິນ");
        // Some methods have two codes, and both must give the same label.
        QTest::addRow("qr_transfer") << "qr_transfer" << QStringLiteral("QR ໂອນເງິນ");
        QTest::addRow("bank_transfer") << "bank_transfer" << QStringLiteral("ໂອນທະນາຄານ");
        QTest::addRow("bank") << "bank" << QStringLiteral("ໂອນທະນາຄານ");
        // A code without a label is printed as it stands, so the line is never empty.
        QTest::addRow("unknown kept") << "card" << QStringLiteral("card");
    }

    void methodLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(methodLabel(code), label);
    }

    void grandTotal()
    {
        // The tax is 10 %: 150000 + 15000 = 165000.
        QCOMPARE(receiptGrandTotal(150000, true), 165000);
        QCOMPARE(receiptGrandTotal(150000, false), 150000);
        QCOMPARE(receiptGrandTotal(5, true), 6); // 5.5 rounds away from zero
    }

    void ticketsAre576PureBlackWhite()
    {
        const Order order = ticketSampleOrder();
        const QList<OrderItem> kitchen = stationLines(order, QStringLiteral("kitchen"));
        const QList<OrderItem> counter = stationLines(order, QStringLiteral("counter"));
        // The sample order must have lines for both stations, or one of the tickets below would be
        // drawn from an empty list.
        QVERIFY(!kitchen.isEmpty() && !counter.isEmpty());

        const QByteArray kitchenPng = buildKitchenTicketBitmap(kitchen, order);
        // Registered after the kitchen ticket is built, so the message has to come from the
        // counter ticket.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "^\\[CounterTicket\\] 576x\\d+px — black pixels: [1-9]")));
        const QByteArray counterPng = buildCounterTicketBitmap(counter, order);
        for (const QByteArray& png : {kitchenPng, counterPng}) {
            QVERIFY(isEightBitRgbPng(png));
            const QImage image = QImage::fromData(png);
            QCOMPARE(image.width(), 576);
            QVERIFY(isPureBlackWhite(image));
            QVERIFY(blackBox(image, 0, image.height()).isValid());
        }
    }

    void ticketGrowsWithLines()
    {
        Order order = ticketSampleOrder();
        const QList<OrderItem> one = {line(QStringLiteral("ເຝີ"), 1, 0)};
        const QList<OrderItem> two = {one.first(), line(QStringLiteral("ເຂົ້າຜັດ"), 2, 0)};
        PrintCanvas canvas(576, 10);
        // The expected row is measured from the text as the ticket prints it, quantity prefix
        // included, at size 32 in bold across 536 dots, plus a gap of 8. It has to change together
        // with the renderer's row layout.
        const qreal kitchenRow = canvas.layout(QStringLiteral("2x  ເຂົ້າຜັດ"), 32, true, 536).height + 8;
        const int grown =
            renderKitchenTicket(two, order).image.height() - renderKitchenTicket(one, order).image.height();
        // The two tickets differ by the second line alone, so the growth is that line's row, give
        // or take a rounded dot.
        QVERIFY2(qAbs(grown - kitchenRow) <= 1, qPrintable(QString::number(grown)));
        // Nothing is cut: the time line sits inside the picture whatever the number of lines.
        QList<OrderItem> many;
        // The long name wraps, so these rows are higher than single-line ones and the canvas has
        // to grow well beyond a normal ticket.
        for (int i = 0; i < 40; ++i)
            many.append(line(QStringLiteral("ຕຳໝາກຫຸ່ງໃສ່ປູປາແດກ ແບບລາວແທ້ ເຜັດຫຼາຍ ບໍ່ໃສ່ຜັກ ບໍ່ໃສ່ນ້ຳຕານ"), 1, 0));
        const QImage tall = renderKitchenTicket(many, order).image;
        // A lower bound of 56 dots for each of the 40 rows plus 280 for the rest, 2520 in all.
        QVERIFY(tall.height() > 56 * 40 + 280);
        const QRect box = blackBox(tall, tall.height() - 80, tall.height());
        // Something is printed in the last 80 rows, and it ends more than 20 dots above the edge.
        // Text cut off by the edge would reach the last row.
        QVERIFY(box.isValid() && box.bottom() < tall.height() - 20);
    }
};

// Needs the full GUI application: laying out text with fonts requires a QGuiApplication, which the
// GUILESS variant does not create.
QTEST_MAIN(ReceiptRendererTest)
#include "receipt_renderer_test.moc"
