/*
 * Lays out kitchen tickets, counter tickets and table-move notes from top to bottom on a
 * fixed-width canvas, then thresholds the drawing to black and white. Kitchen and counter tickets
 * share one layout, steered by a style record. The text helper returns the bottom edge of what it
 * drew and the next element is placed from that value, so the order of the drawing calls is the
 * order on paper. The last bottom edge plus a blank tail becomes the reported height. The PNG
 * builders encode the same packed bitmaps that the bitmap functions return.
 */
#include "printing/ticket_renderer.h"

#include "printing/print_canvas.h"
#include "printing/print_console.h"

#include <cmath>

namespace zolvo {

namespace {

constexpr int kMargin = 20;

// What differs between the kitchen and the counter ticket.
struct TicketStyle
{
    QString heading;
    int rowAllowance; // per line, for the canvas allocated before the height is known
    int lineSize;
    bool lineBold;
    int lineGap;
};

const TicketStyle& kitchenStyle()
{
    static const TicketStyle style{QStringLiteral("[ ຄົວ / KITCHEN ]"), 56, 32, true, 8};
    return style;
}

const TicketStyle& counterStyle()
{
    static const TicketStyle style{QStringLiteral("[ ໜ້າຮ້ານ ]"), 52, 28, false, 6};
    return style;
}

// Quantity 2, an empty nameLaoSnapshot, nameSnapshot "Soup" and the note "hot" give "2x  Soup
// (hot)". An absent or empty note adds no brackets.
QString ticketLineText(const OrderItem& line)
{
    QString text = QString::number(line.quantity) + QStringLiteral("x  ") +
                   (line.nameLaoSnapshot.isEmpty() ? line.nameSnapshot : line.nameLaoSnapshot);
    if (line.note && !line.note->isEmpty())
        text += QStringLiteral("  (") + *line.note + u')';
    return text;
}

// How one piece of ticket text is set.
struct TicketText
{
    int size = 28;
    bool bold = false;
    qreal maxW = -1; // wrap width; negative means the page width less both margins
};

// Left-aligned black text with its top-left corner at `at`; returns the bottom of what was drawn.
qreal drawTxt(PrintCanvas& canvas, const QString& text, QPointF at, TicketText style = {})
{
    // Empty text takes no height: the caller goes on from the position where this piece would have
    // started.
    if (text.isEmpty())
        return at.y();
    // On a 576-dot canvas the default wrap width is 576 - 2 * 20 = 536.
    const qreal maxW = style.maxW < 0 ? canvas.width() - 2 * kMargin : style.maxW;
    const TextBlock block = canvas.layout(text, style.size, style.bold, maxW);
    canvas.draw(block, at.x(), at.y());
    return at.y() + block.height;
}

void hLine(PrintCanvas& canvas, qreal y, qreal strokeWidth = 2)
{
    // Without antialiasing the rule has no grey edge dots whose colour the later threshold would
    // have to decide.
    canvas.hLine(QLineF(kMargin, y, canvas.width() - kMargin, y),
                 {.thickness = strokeWidth, .antialias = false});
}

int drawTicket(PrintCanvas& canvas, const TicketStyle& style, const QList<OrderItem>& lines,
               const Order& order)
{
    const int w = canvas.width();
    // From here on `b` is the bottom of the text drawn last, and `y` is the position of the next
    // rule or line, derived from it.
    qreal b = drawTxt(canvas, style.heading, QPointF(kMargin, 16), {.size = 32, .bold = true});
    qreal y = b + 6;
    hLine(canvas, y);

    const QString table = order.tableNumber.isEmpty() ? QStringLiteral("—") : order.tableNumber;
    b = drawTxt(canvas, QStringLiteral("ໂຕະ ") + table, QPointF(kMargin, y + 10), {.size = 38, .bold = true});

    // Only the tail of the order number matters to the cook; it sits beside the table line.
    QString number = order.orderNumber;
    // "A-10042" is cut to "0042"; a number of four characters or fewer stays whole.
    if (number.size() > 4)
        number = number.right(4);
    const TextBlock numberBlock = canvas.layout(u'#' + number, 28, false, w / 2.0);
    // Right-aligned, so it needs the measured block width: 90 dots wide on a 576-dot page starts
    // at 576 - 20 - 90 = 466. Its top is counted back from the bottom of the table text, so when a
    // long table name wraps, the number sits beside the last row.
    canvas.draw(numberBlock, w - kMargin - numberBlock.width, b - 38);

    y = b + 6;
    hLine(canvas, y);
    y += 10;
    for (const OrderItem& line : lines) {
        b = drawTxt(canvas, ticketLineText(line), QPointF(kMargin, y),
                    {.size = style.lineSize, .bold = style.lineBold});
        y = b + style.lineGap;
    }
    y += 4;
    hLine(canvas, y, 1);
    b = drawTxt(canvas, order.createdAt.toString(QStringLiteral("HH:mm")), QPointF(kMargin, y + 10),
                {.size = 24});
    // The extra 40 leaves blank paper below the time, and rounding up keeps a fractional last row:
    // 300.2 gives 341.
    return int(std::ceil(b + 40));
}

DrawnCanvas drawTicketCanvas(const TicketStyle& style, const QList<OrderItem>& lines, const Order& order)
{
    // Grows with the number of lines, not with their wrapping: three kitchen lines give 56 * 3 +
    // 280 = 448.
    const int estimate = style.rowAllowance * int(lines.size()) + 280;
    return drawOnCanvas(kTicketWidthDots, estimate,
                        [&](PrintCanvas& canvas) { return drawTicket(canvas, style, lines, order); });
}

void logCounterTicket(int height, qint64 black)
{
    ZOLVO_PRINT_LOG(lcCounterTicket) << kTicketWidthDots << "x" << height << "px — black pixels: " << black;
    if (black == 0)
        ZOLVO_PRINT_LOG(lcCounterTicket) << "⚠ All-white bitmap — font may not have loaded";
}

} // namespace

PackedBitmap kitchenTicketBitmap(const QList<OrderItem>& lines, const Order& order)
{
    const DrawnCanvas drawn = drawTicketCanvas(kitchenStyle(), lines, order);
    return thresholdToPacked(drawn.pixels, drawn.height);
}

PackedBitmap counterTicketBitmap(const QList<OrderItem>& lines, const Order& order)
{
    const DrawnCanvas drawn = drawTicketCanvas(counterStyle(), lines, order);
    PackedBitmap bitmap = thresholdToPacked(drawn.pixels, drawn.height);
    logCounterTicket(bitmap.height, bitmap.blackPixels);
    return bitmap;
}

BwBitmap renderKitchenTicket(const QList<OrderItem>& lines, const Order& order)
{
    const DrawnCanvas drawn = drawTicketCanvas(kitchenStyle(), lines, order);
    return thresholdToBlackWhite(drawn.pixels, drawn.height);
}

QByteArray buildKitchenTicketBitmap(const QList<OrderItem>& lines, const Order& order)
{
    return encodePackedPng(kitchenTicketBitmap(lines, order));
}

// Goes through counterTicketBitmap(), so writing the file logs the size and black pixel count as
// well.
QByteArray buildCounterTicketBitmap(const QList<OrderItem>& lines, const Order& order)
{
    return encodePackedPng(counterTicketBitmap(lines, order));
}

PackedBitmap moveNoteBitmap(const MoveNote& note)
{
    const DrawnCanvas drawn =
        drawOnCanvas(kTicketWidthDots, 320 + 40 * int(note.orderNumbers.size()), [&](PrintCanvas& canvas) {
            qreal b = drawTxt(canvas, QStringLiteral("[ ຍ້າຍໂຕະ ]"), QPointF(kMargin, 16),
                              {.size = 32, .bold = true});
            qreal y = b + 6;
            hLine(canvas, y);
            // The two-argument arg() fills both places in one pass, so a table name that itself
            // contains "%2" is not substituted again.
            b = drawTxt(canvas, QStringLiteral("ໂຕະ %1  →  ໂຕະ %2").arg(note.fromTable, note.toTable),
                        QPointF(kMargin, y + 10), {.size = 38, .bold = true});
            b = drawTxt(canvas, QStringLiteral("ຍ້າຍມາຈາກໂຕະ %1").arg(note.fromTable), QPointF(kMargin, b + 8),
                        {.size = 28});
            y = b + 6;
            hLine(canvas, y, 1);
            y += 10;
            // Each number starts 4 dots below the previous one; with no orders, `y` stays just
            // under the rule and the time follows there.
            for (const QString& number : note.orderNumbers)
                y = drawTxt(canvas, u'#' + number, QPointF(kMargin, y), {.size = 26}) + 4;
            b = drawTxt(canvas, note.at.toString(QStringLiteral("HH:mm")), QPointF(kMargin, y + 6),
                        {.size = 24});
            return int(std::ceil(b + 40));
        });
    return thresholdToPacked(drawn.pixels, drawn.height);
}

QByteArray buildMoveNoteBitmap(const MoveNote& note)
{
    return encodePackedPng(moveNoteBitmap(note));
}

} // namespace zolvo
