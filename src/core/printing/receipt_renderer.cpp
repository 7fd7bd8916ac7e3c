/*
 * Draws a customer receipt from top to bottom and reduces it to black and white dots.
 * drawReceiptCanvas fetches the logo and QR pictures, guesses a height and hands drawReceipt to
 * drawOnCanvas; drawReceipt moves a running y down the page and returns the height it used.
 * receiptBitmap and renderReceipt threshold that same drawing into a packed and a viewable form,
 * and buildReceiptBitmap encodes the packed one as PNG. Sections without data take no space, so
 * each step of y belongs to the block just drawn.
 */
#include "printing/receipt_renderer.h"

#include "models/codes.h"
#include "printing/picture_cache.h"
#include "printing/print_canvas.h"
#include "printing/print_console.h"
#include "printing/receipt_painter.h"
#include "utils/formatter.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace zolvo {

namespace {

// A multi-line setting's lines, blank ones and surrounding spaces dropped.
QStringList nonEmptyLines(const QString& text)
{
    QStringList out;
    const QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    }
    return out;
}

constexpr int kLogoMaxWidth = 320;
constexpr int kQrSide = 396;
constexpr int kCellGap = 6; // least space a number leaves at the end of its column
const QColor kRed(0xCC, 0x00, 0x00);
const QColor kHeaderGrey(0xDD, 0xDD, 0xDD);
const QColor kStripeGrey(0xF5, 0xF5, 0xF5);

// Widths of the "#", quantity, unit price and line total columns; the name column takes the rest.
struct Columns
{
    int number, quantity, price, total;
};

// What these leave is the name column: on 80 mm paper 576 - 40 - 312 = 224 dots, on 58 mm 384 - 40
// - 210 = 134. The cases must match those of receiptWidthDots, since a width known to only one of
// them would put these columns on a page of another size.
Columns columnsFor(int paperWidthMm)
{
    switch (paperWidthMm) {
    case 58:
        return {20, 50, 60, 80};
    case 76:
        return {28, 70, 80, 100};
    default:
        return {32, 80, 90, 110};
    }
}

QString amount(qint64 kip)
{
    return Formatter::number(double(kip));
}

QString amountWithCurrency(qint64 kip)
{
    return amount(kip) + QStringLiteral(" ກີບ");
}

QString lineName(const OrderItem& line)
{
    return line.nameLaoSnapshot.isEmpty() ? line.nameSnapshot : line.nameLaoSnapshot;
}

// Nearest-neighbour resize sampling each target dot at its centre, so a QR code's modules keep
// hard edges and equal sizes wherever the ratio allows.
QImage scaleNearest(const QImage& source, int width, int height)
{
    // Four bytes a dot in both pictures is what makes the QRgb row pointers below valid.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // The source column of each target dot is the same for every row, so it is worked out once. A
    // source 33 dots wide scaled to 396 maps x = 11 to 23 * 33 / 792 = 0 and x = 12 to 25 * 33 /
    // 792 = 1, so each source dot covers exactly 12. The result stays below the source width,
    // because 2x + 1 is less than twice the target width, and the 64-bit product cannot overflow
    // on large pictures.
    QVarLengthArray<int, 512> columns(width);
    for (int x = 0; x < width; ++x)
        columns[x] = int((qint64(2 * x + 1) * src.width()) / (2 * qint64(width)));
    for (int y = 0; y < height; ++y) {
        const int sy = int((qint64(2 * y + 1) * src.height()) / (2 * qint64(height)));
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            dst[x] = in[columns[x]];
    }
    return out;
}

// Draws every section in order and returns the page height in dots. The order of calls matters
// inside a section too: a background must be filled before the text that stands on it.
int drawReceipt(PrintCanvas& canvas, const ReceiptInput& in, const QImage& logo, const QImage& qr)
{
    ReceiptPainter p(canvas);
    const int w = p.width();
    const Columns cols = columnsFor(in.paperWidth);
    const int nameWidth = w - 2 * kPrintMargin - cols.number - cols.quantity - cols.price - cols.total;
    const qreal nameX = kPrintMargin + cols.number;
    const qreal quantityX = nameX + nameWidth;
    const qreal priceX = quantityX + cols.quantity;

    qreal y = 24;
    if (!logo.isNull()) {
        // At most 320 dots wide and never taller than the paper is wide: a 1 × 1,000,000 logo
        // would otherwise make a receipt a kilometre long.
        const qreal scale = std::min({1.0, qreal(kLogoMaxWidth) / logo.width(), qreal(w) / logo.height()});
        // An 800 × 400 logo on a 576-dot page gets the scale min(1, 0.4, 1.44) = 0.4, is drawn 320
        // × 160, and the text below starts at 24 + 160 + 16 = 200. The 1.0 keeps a small logo from
        // being enlarged.
        const qreal drawW = logo.width() * scale;
        const qreal drawH = logo.height() * scale;
        canvas.drawImage(QRectF((w - drawW) / 2, 24, drawW, drawH), logo, true);
        y = 24 + drawH + 16;
    }

    if (!in.shopName.isEmpty()) {
        const qreal h = p.drawText(in.shopName, 0, y, {.size = 48, .bold = true, .align = TextAlign::Center});
        // A name up to 100 dots high moves y by a fixed 60; a higher one, as when it wraps, moves
        // it by its own height.
        y += h > 100 ? h + 8 : 60;
    }
    // Each line of the address on its own printed line: the text layout would run them together.
    for (const QString& line : nonEmptyLines(in.address)) {
        const qreal h = p.drawText(line, 0, y, {.size = 26, .align = TextAlign::Center});
        y += h + 6;
    }
    // An unset contact becomes an empty string here, so that it is skipped instead of printing a
    // bare prefix.
    for (const QString& contact :
         {in.phone.isEmpty() ? QString() : QStringLiteral("Tel: ") + in.phone,
          in.whatsapp.isEmpty() ? QString() : QStringLiteral("WhatsApp: ") + in.whatsapp}) {
        if (contact.isEmpty())
            continue;
        const qreal h = p.drawText(contact, 0, y, {.size = 28, .align = TextAlign::Center});
        y += h > 50 ? h + 4 : 38;
    }
    p.hLine(y + 4);
    y += 16;

    p.drawPair(QStringLiteral("ໂຕະ: ") + in.tableNumber, u'#' + in.orderNumber, y,
               {.size = 30, .bold = true});
    y += 42;
    p.drawText(in.dateText, kPrintMargin, y, {.size = 30});
    y += 40;
    if (!in.cashierName.isEmpty()) {
        p.drawText(QStringLiteral("ຮັບໂດຍ: ") + in.cashierName, kPrintMargin, y, {.size = 30});
        y += 40;
    }
    p.hLine(y);
    y += 12;

    // Column header band: the grey is lighter than the threshold and prints white.
    canvas.fillRect(QRectF(QPointF(kPrintMargin, y), QPointF(w - kPrintMargin, y + 44)), kHeaderGrey);
    const TextStyle head{.size = 28, .bold = true};
    p.drawText(QStringLiteral("#"), kPrintMargin, y + 10, head);
    p.drawText(QStringLiteral("ລາຍການ"), nameX, y + 10, head);
    // A second line of a header word would sit under the first row's background and be lost,
    // so a header word too wide for its column is set smaller first.
    p.drawText(
        QStringLiteral("ຈຳນວນ"), quantityX, y + 10,
        {.size = 28, .bold = true, .maxW = qreal(cols.quantity), .fit = qreal(cols.quantity - kCellGap)});
    p.drawText(QStringLiteral("ລາຄາ"), priceX, y + 10,
               {.size = 28, .bold = true, .maxW = qreal(cols.price), .fit = qreal(cols.price - kCellGap)});
    p.drawText(QStringLiteral("ລວມ"), 0, y + 10, {.size = 28, .bold = true, .align = TextAlign::Right});
    y += 46;

    for (qsizetype i = 0; i < in.lines.size(); ++i) {
        const OrderItem& line = in.lines[i];
        // Laid out but not drawn yet: its height helps to size the row background, which has to be
        // painted first. The 4 dots less keep a full line off the quantity column.
        const TextBlock name = canvas.layout(lineName(line), 28, false, nameWidth - 4);
        const TextStyle quantityStyle{.maxW = qreal(cols.quantity), .fit = qreal(cols.quantity - kCellGap)};
        // The price may use its whole column: the line total keeps its own gap on its left.
        const TextStyle priceStyle{.maxW = qreal(cols.price), .fit = qreal(cols.price)};
        const TextStyle amountStyle{.align = TextAlign::Right, .fit = qreal(cols.total - kCellGap)};
        const auto quantity = p.prepare(QString::number(line.quantity) + u'x', quantityStyle);
        const auto price = p.prepare(Formatter::number(line.priceSnapshot), priceStyle);
        // Inside this loop the name hides the amount() function above.
        const auto amount =
            p.prepare(Formatter::number(line.priceSnapshot * double(line.quantity)), amountStyle);
        // The name decides the row's height; a number too long even when set smaller wraps
        // in its column, and then the row grows with it instead of running into the next.
        qreal h = name.height;
        // A number set smaller starts lower by its top offset, so that offset counts towards the
        // space it needs.
        for (const auto* cell : {&quantity, &price, &amount})
            h = qMax(h, cell->top + cell->block.height);
        // Text starts 10 dots into the row, so the extra 20 leaves 10 above and 10 below: a
        // wrapped name 70 dots high gives a row of 90.
        const qreal rowH = h > 48 ? h + 20 : 48;
        // Filled before any cell is drawn, or it would cover the text. The stripe is lighter still
        // than the header grey, so it too shows only before thresholding.
        canvas.fillRect(QRectF(QPointF(kPrintMargin, y), QPointF(w - kPrintMargin, y + rowH)),
                        i % 2 == 1 ? kStripeGrey : QColor(Qt::white));
        const qreal textY = y + 10;
        p.drawText(QString::number(i + 1), kPrintMargin, textY);
        canvas.draw(name, nameX, textY);
        p.place(quantity, QPointF(quantityX, textY), quantityStyle);
        p.place(price, QPointF(priceX, textY), priceStyle);
        p.place(amount, QPointF(0, textY), amountStyle);
        y += rowH + 2;
    }

    p.hLine(y);
    // The one figure behind the total, the VAT line and both foreign currency lines, so they
    // cannot disagree.
    const qint64 grand = receiptGrandTotal(in.total, in.vatEnabled);
    y += 12;
    // The tax is printed as the difference and not rounded by itself, so the lines add up: 25,004
    // gives a total of 27,504 and a tax of 2,500.
    if (in.vatEnabled) {
        p.drawPair(QStringLiteral("ລວມກ່ອນ VAT:"), amountWithCurrency(in.total), y, {});
        p.drawPair(QStringLiteral("VAT 10%:"), amountWithCurrency(grand - in.total), y + 40, {});
        y += 80;
        p.hLine(y);
        y += 12;
    }
    p.drawPair(QStringLiteral("ລວມທັງໝົດ:"), amountWithCurrency(grand), y, {.size = 38, .bold = true});
    y += 54;
    // Printed under the total of the whole bill and does not replace it; the currency lines below
    // still convert the whole bill.
    if (!in.shareLabel.isEmpty()) {
        p.drawPair(in.shareLabel + QStringLiteral(":"), amountWithCurrency(in.shareAmount), y,
                   {.size = 34, .bold = true});
        y += 50;
    }
    // The test also keeps the division away from a zero rate. With 110,000 kip, a rate of 22,000
    // prints 5.00 dollars.
    if (in.usdRate > 0) {
        const QString usd = QString::number(double(grand) / double(in.usdRate), 'f', 2);
        p.drawText(QStringLiteral("$ ") + usd + QStringLiteral(" USD"), 0, y,
                   {.size = 26, .align = TextAlign::Right});
        y += 36;
    }
    if (in.thbRate > 0) {
        // Rounded to whole baht: 110,000 kip at 640 is 171.875 and prints as 172.
        const qint64 baht = std::llround(double(grand) / double(in.thbRate));
        p.drawText(QStringLiteral("THB ") + QString::number(baht), 0, y,
                   {.size = 26, .align = TextAlign::Right});
        y += 36;
    }
    p.hLine(y);
    y += 12;

    // An unpaid bill has no method or cash to show, so the banner takes the place of that whole
    // section.
    if (in.isPrecheck) {
        p.drawText(
            QStringLiteral("*** ບໍ່ທັນຊຳລະ / NOT PAID ***"), 0, y,
            {.size = 26, .align = TextAlign::Center, .color = kRed, .fit = qreal(w - 2 * kPrintMargin)});
        y += 40;
    } else {
        p.drawText(QStringLiteral("ຊຳລະ: ") + methodLabel(in.paymentMethod), kPrintMargin, y);
        y += 38;
        // The method may hold the code or the Lao word itself; methodLabel prints the word
        // unchanged, and both must bring up the cash lines.
        const bool cash = in.paymentMethod == payment_method::kCash || in.paymentMethod == u"ເງິນສົດ";
        if (in.showCashLines && cash) {
            p.drawPair(QStringLiteral("ຮັບ:"), amountWithCurrency(in.cashReceived), y, {});
            p.drawPair(QStringLiteral("ທອນ:"), amountWithCurrency(in.change), y + 38, {.bold = true});
            y += 76;
        }
    }
    p.hLine(y);
    y += 16;

    // On each supported page width the left edge falls on a whole dot, for example (576 - 396) / 2
    // = 90, which keeps modules on the dot grid. The step of 412 below is the side plus 16.
    if (!qr.isNull()) {
        // Nearest-neighbour only: a smoothed QR code loses its sharp module edges.
        canvas.drawImage(QRectF((w - kQrSide) / 2.0, y, kQrSide, kQrSide), qr, false);
        y += 412;
    }
    // The shop's own closing words when it has set them, else the usual thanks.
    const QStringList footer = nonEmptyLines(in.footer);
    if (footer.isEmpty()) {
        p.drawText(QStringLiteral("ຂອບໃຈທີ່ນຳໃຊ້ບໍລິການ"), 0, y, {.size = 26, .align = TextAlign::Center});
        y += 40;
    }
    for (const QString& line : footer) {
        const qreal h = p.drawText(line, 0, y, {.size = 26, .align = TextAlign::Center});
        // A line moves y by at least 34 + 6 = 40, the same step as the default thanks, and by more
        // when it wraps.
        y += std::max<qreal>(h, 34) + 6;
    }
    if (in.testMark) {
        p.drawText(
            QStringLiteral("*** ໃບບິນທົດສອບ - TEST ONLY ***"), 0, y,
            {.size = 26, .align = TextAlign::Center, .color = kRed, .fit = qreal(w - 2 * kPrintMargin)});
        y += 40;
    }
    if (in.isReprint) {
        p.drawText(
            QStringLiteral("*** ພິມຊ້ຳ / REPRINT ***"), 0, y,
            {.size = 26, .align = TextAlign::Center, .color = kRed, .fit = qreal(w - 2 * kPrintMargin)});
        y += 40;
    }
    // Rounded up so that a fractional y loses no row, with 32 blank dots under the last line.
    return int(std::ceil(y + 32));
}

} // namespace

// Compares with the known codes; some share one label. Returning anything else unchanged also lets
// text that is already a label pass through.
QString methodLabel(const QString& code)
{
    using namespace payment_method;
    if (code == kCash)
        return QStringLiteral("ເງິນສົດ");
    if (code == kQr || code == kQrTransfer)
        return QStringLiteral("QR ໂອນເງິນ");
    if (code == kBankTransfer || code == kBank)
        return QStringLiteral("ໂອນທະນາຄານ");
    if (code == kSplit)
        return QStringLiteral("ແບ່ງຈ່າຍ");
    return code;
}

// Any width other than 58 and 76 is treated as 80 mm paper, just as in columnsFor; a new width
// needs a case in both.
int receiptWidthDots(int paperWidthMm)
{
    switch (paperWidthMm) {
    case 58:
        return 384;
    case 76:
        return 512;
    default:
        return 576;
    }
}

qint64 receiptGrandTotal(qint64 total, bool vatEnabled)
{
    return vatEnabled ? std::llround(double(total) * 1.1) : total;
}

DrawnCanvas drawReceiptCanvas(const ReceiptInput& input)
{
    const int width = receiptWidthDots(input.paperWidth);
    const QImage logo = PictureCache::picture(input.logoPath);
    // Requested at the exact side it is printed at, with scaleNearest as the resizer, so that
    // drawing it needs no second scaling that could blur the modules.
    const QImage qr = PictureCache::picture(input.qrPath, QSize(kQrSide, kQrSide), scaleNearest);
    // Only a starting guess; the height that counts is the one drawReceipt returns. Five lines
    // with VAT and a QR code give 1200 + 550 + 120 + 360 = 2230.
    const int estimate = 1200 + 110 * int(input.lines.size()) + (input.vatEnabled ? 120 : 0) +
                         (input.qrPath.isEmpty() ? 0 : 360);

    // The lambda refers to this function's locals, so it must not be kept beyond this call.
    return drawOnCanvas(width, estimate,
                        [&](PrintCanvas& canvas) { return drawReceipt(canvas, input, logo, qr); });
}

namespace {

void logCanvas(int width, int height, qint64 black)
{
    // Widened before multiplying so a long page cannot overflow; a page without dots reports 0 %
    // instead of dividing by zero. On 576 × 1000 dots, 57,600 black ones print as 10.0 %.
    const qint64 pixels = qint64(width) * height;
    const double percent = pixels > 0 ? double(black) * 100.0 / double(pixels) : 0.0;
    ZOLVO_PRINT_LOG(lcCanvas) << "Rendered " << width << "×" << height << " px — black pixels: " << black
                              << " (" << QString::number(percent, 'f', 1) << "%)";
    if (black == 0)
        ZOLVO_PRINT_LOG(lcCanvas)
            << "⚠ WARNING: bitmap is all white — Canvas drew nothing or font loading failed";
}

} // namespace

PackedBitmap receiptBitmap(const ReceiptInput& input)
{
    const DrawnCanvas drawn = drawReceiptCanvas(input);
    PackedBitmap bitmap = thresholdToPacked(drawn.pixels, drawn.height);
    logCanvas(bitmap.width, bitmap.height, bitmap.blackPixels);
    return bitmap;
}

BwBitmap renderReceipt(const ReceiptInput& input)
{
    const DrawnCanvas drawn = drawReceiptCanvas(input);
    BwBitmap bitmap = thresholdToBlackWhite(drawn.pixels, drawn.height);
    logCanvas(drawn.pixels.width(), drawn.height, bitmap.blackPixels);
    return bitmap;
}

// Encodes the same packed dots the printer encoders take, so the file shows what would be printed.
QByteArray buildReceiptBitmap(const ReceiptInput& input)
{
    return encodePackedPng(receiptBitmap(input));
}

} // namespace zolvo
