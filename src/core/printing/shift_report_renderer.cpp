/*
 * Draws the report of a cash shift and reduces it to a packed bitmap or PNG, on the same page
 * widths and text primitives as the receipt. drawShiftReport moves a running y through the head,
 * the takings by method, the drawer and the cash movements, and returns the height used;
 * shiftReportBitmap thresholds that drawing and buildShiftReportBitmap encodes it. The figures
 * come ready from the summary: this code picks signs and formats them but adds nothing up.
 */
#include "printing/shift_report_renderer.h"

#include "models/codes.h"
#include "printing/receipt_painter.h"
#include "printing/receipt_renderer.h"
#include "utils/formatter.h"

#include <cmath>

namespace zolvo {

namespace {

// drawPair returns no height, so rows of pairs move down by this fixed step.
constexpr int kRow = 38; // one line of 28-dot text with its gap

QString stamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
}

// An empty name gives an empty string, so no dash is left hanging after the time.
QString who(const QString& name)
{
    return name.isEmpty() ? QString() : QStringLiteral(" — ") + name;
}

int drawShiftReport(PrintCanvas& canvas, const ShiftReportInput& in)
{
    ReceiptPainter p(canvas);
    const ShiftSummary& s = in.summary;
    const TextStyle heading{.size = 30, .bold = true};
    qreal y = 24;
    if (!in.shopName.isEmpty()) {
        const qreal h = p.drawText(in.shopName, 0, y, {.size = 40, .bold = true, .align = TextAlign::Center});
        y += h + 8;
    }
    // drawText receives y as it stood before the addition and returns the text's height, so a line
    // that wraps pushes everything below it down.
    y += p.drawText(shiftReportTitle(in.closing), 0, y,
                    {.size = 40, .bold = true, .align = TextAlign::Center});
    y += 6;
    p.drawText(QStringLiteral("ກະ #") + QString::number(s.shift.id), 0, y,
               {.size = 30, .align = TextAlign::Center});
    y += 46;
    p.hLine(y);
    y += 12;

    y += p.drawText(QStringLiteral("ເປີດ: ") + stamp(s.shift.openedAt) + who(s.shift.openedByName),
                    kPrintMargin, y);
    y += 6;
    // A shift still open has no closing time; the line is then left out and y does not move.
    if (s.shift.closedAt) {
        y += p.drawText(QStringLiteral("ປິດ: ") + stamp(*s.shift.closedAt) + who(s.shift.closedByName),
                        kPrintMargin, y);
        y += 6;
    }
    y += p.drawText(QStringLiteral("ພິມ: ") + stamp(in.printedAt), kPrintMargin, y);
    y += 10;
    p.hLine(y);
    y += 12;

    // What came in, method by method; a bill paid in shares counts each share.
    y += p.drawText(QStringLiteral("ຍອດຮັບຕາມວິທີຊຳລະ"), kPrintMargin, y, heading) + 8;
    for (const MethodTotal& line : s.methods) {
        p.drawPair(methodLabel(line.method) + QStringLiteral(" (") + QString::number(line.payments) + u')',
                   Formatter::currency(line.amount), y, {});
        y += kRow;
    }
    // Counts bills, while the rows above count payments: a bill settled in two shares adds 2 above
    // and 1 here, so the counts need not match.
    p.drawPair(QStringLiteral("ລວມ (") + QString::number(s.orders) + QStringLiteral(" ບິນ)"),
               Formatter::currency(s.totalTaken), y, {.bold = true});
    y += kRow + 6;
    p.hLine(y);
    y += 12;

    // The drawer: the cash it started with and every way cash went in or out since.
    y += p.drawText(QStringLiteral("ເງິນສົດໃນລິ້ນຊັກ"), kPrintMargin, y, heading) + 8;
    // Change and cash paid out are held as plain amounts and negated here, so 5,000 given as
    // change prints as minus 5,000. The starting cash gets no sign because it is a balance and not
    // a movement.
    const QList<std::pair<QString, QString>> drawer{
        {ShiftReportLabels::kStarting, Formatter::currency(s.shift.openingCash)},
        {ShiftReportLabels::kCashReceived, signedCurrency(s.cashReceived)},
        {ShiftReportLabels::kChange, signedCurrency(-s.changeGiven)},
        {ShiftReportLabels::kPaidIn, signedCurrency(s.paidIn)},
        {ShiftReportLabels::kPaidOut, signedCurrency(-s.paidOut)},
    };
    for (const auto& [label, amount] : drawer) {
        p.drawPair(label, amount, y, {});
        y += kRow;
    }
    y += 4;
    p.hLine(y);
    y += 10;
    p.drawPair(ShiftReportLabels::kExpected, Formatter::currency(s.expectedCash), y,
               {.size = 32, .bold = true});
    y += 46;
    // Both optional values are read only inside this branch, so difference() must hold a value
    // whenever the counted cash is set.
    if (s.countedCash) {
        p.drawPair(ShiftReportLabels::kCounted, Formatter::currency(*s.countedCash), y, {.size = 32});
        y += 46;
        p.drawPair(ShiftReportLabels::kDifference, signedCurrency(*s.difference()), y,
                   {.size = 32, .bold = true});
        y += 46;
    }

    if (!s.movements.isEmpty()) {
        p.hLine(y + 4);
        y += 16;
        y += p.drawText(QStringLiteral("ເງິນເຂົ້າ / ອອກ"), kPrintMargin, y, heading) + 8;
        for (const CashMovement& m : s.movements) {
            const QString label = Formatter::time(m.createdAt) + u' ' + m.reason;
            // The sign comes from the direction flag and not from the amount, which is expected to
            // be unsigned.
            p.drawPair(label, (m.paidIn ? u'+' : u'-') + Formatter::number(m.amount), y, {.size = 26});
            y += 36;
        }
    }
    p.hLine(y + 4);
    y += 24;
    // Only the closing report is signed; the extra 40 dots leave room for the signature above the
    // dotted line.
    if (in.closing) {
        y += 40;
        p.drawText(QStringLiteral("ລາຍເຊັນ: ..............................."), kPrintMargin, y);
        y += 50;
    }
    return int(std::ceil(y + 32));
}

} // namespace

// The macro only marks the words for the translation tools; the Lao source text is what is
// returned, whatever language is in use.
QString shiftReportTitle(bool closing)
{
    return closing ? QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຍງານ Z"))
                   : QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຍງານ X"));
}

// The fraction is cut off before the sign is chosen, so 0.6 becomes 0 and gets no plus, while
// 1,500.9 becomes 1,500 with one. For negative values nothing is added here.
QString signedCurrency(double amount)
{
    const double whole = std::trunc(amount);
    return (whole > 0 ? QStringLiteral("+") : QString()) + Formatter::currency(whole);
}

DrawnCanvas drawShiftReportCanvas(const ShiftReportInput& input)
{
    // A starting guess with 40 dots a row, a little over the 38 and 36 the rows use; 3 methods and
    // 5 movements give 1520.
    const int estimate =
        1200 + 40 * int(input.summary.methods.size()) + 40 * int(input.summary.movements.size());
    return drawOnCanvas(receiptWidthDots(input.paperWidth), estimate,
                        [&](PrintCanvas& canvas) { return drawShiftReport(canvas, input); });
}

PackedBitmap shiftReportBitmap(const ShiftReportInput& input)
{
    const DrawnCanvas drawn = drawShiftReportCanvas(input);
    return thresholdToPacked(drawn.pixels, drawn.height);
}

QByteArray buildShiftReportBitmap(const ShiftReportInput& input)
{
    return encodePackedPng(shiftReportBitmap(input));
}

} // namespace zolvo
