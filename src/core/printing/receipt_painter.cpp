/*
 * Sets receipt text in two steps: prepare lays it out and shrinks it if the style asks, place
 * finds the left edge from the alignment and draws it. drawText and drawPair run both at once
 * through drawBlock; a caller that must know heights before drawing calls the steps itself, with
 * the same style for both.
 */
#include "printing/receipt_painter.h"

namespace zolvo {

namespace {

constexpr int kPairGap = 12; // least space between a label and its amount

} // namespace

qreal ReceiptPainter::drawText(const QString& text, qreal x, qreal y, const TextStyle& style)
{
    return drawBlock(text, x, y, style).height;
}

void ReceiptPainter::drawPair(const QString& label, const QString& amount, qreal y, TextStyle style)
{
    const TextBlock left = drawBlock(label, kPrintMargin, y, style);
    style.align = TextAlign::Right;
    // On a 576-dot page a label 200 dots wide leaves 576 - 40 - 200 - 12 = 324 for the amount.
    style.fit = m_w - 2 * kPrintMargin - left.width - kPairGap;
    drawBlock(amount, 0, y, style);
}

ReceiptPainter::Prepared ReceiptPainter::prepare(const QString& text, const TextStyle& style)
{
    Prepared out;
    if (text.isEmpty())
        return out;
    const qreal maxW = style.maxW < 0 ? m_w - 2 * kPrintMargin : style.maxW;
    out.block = m_canvas.layout(text, style.size, style.bold, maxW, style.align);
    if (style.fit > 0) {
        // A wrapped block's width says nothing about the one-line width, so the text is measured
        // again without a practical limit.
        const TextBlock natural = out.block.layout->lineCount() == 1
                                      ? out.block
                                      : m_canvas.layout(text, style.size, style.bold, 1e6);
        if (natural.width > style.fit) {
            // Size 28 at 100 dots wide with room for 74 becomes 20; the floor is 60 % rounded up,
            // here 17.
            const int size = qMax(int(style.size * style.fit / natural.width), (style.size * 3 + 4) / 5);
            out.block = m_canvas.layout(text, size, style.bold, maxW, style.align);
            out.top = natural.layout->lineAt(0).ascent() - out.block.layout->lineAt(0).ascent();
        }
    }
    return out;
}

void ReceiptPainter::place(const Prepared& text, QPointF at, const TextStyle& style)
{
    if (!text.block.layout)
        return;
    qreal left = at.x();
    if (style.align == TextAlign::Center)
        left = (m_w - text.block.width) / 2;
    else if (style.align == TextAlign::Right)
        left = m_w - kPrintMargin - text.block.width;
    m_canvas.draw(text.block, left, at.y() + text.top, style.color);
}

void ReceiptPainter::hLine(qreal y)
{
    m_canvas.hLine(QLineF(kPrintMargin, y, m_w - kPrintMargin, y), {.thickness = 1.5, .antialias = true});
}

TextBlock ReceiptPainter::drawBlock(const QString& text, qreal x, qreal y, const TextStyle& style)
{
    const Prepared prepared = prepare(text, style);
    place(prepared, QPointF(x, y), style);
    return prepared.block;
}

} // namespace zolvo
