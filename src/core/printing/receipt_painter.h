#pragma once

#include "printing/print_canvas.h"

#include <QColor>
#include <QString>

namespace zolvo {

/// Margin in dots on both sides of every printout line.
inline constexpr int kPrintMargin = 20;

/// How one piece of receipt text is set.
struct TextStyle
{
    int size = 28;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    QColor color = Qt::black;
    qreal maxW = -1; // wrap width; negative means the page width less both margins
    // Room for the text on one line. A wider text is set smaller, down to 60 % of its size, rather
    // than wrapping into or running over its neighbours: on narrow paper a unit price would
    // otherwise run into the line total and print as one bigger number.
    qreal fit = -1;
};

/// The receipt's text primitives: left text at x, centred text on the page, right-aligned text
/// ending at the right margin.
class ReceiptPainter
{
public:
    /// Text laid out and ready to place; `top` moves text set smaller down onto the baseline the
    /// full size would have had.
    struct Prepared
    {
        TextBlock block;
        qreal top = 0;
    };

    explicit ReceiptPainter(PrintCanvas& canvas) : m_canvas(canvas), m_w(canvas.width()) {}

    int width() const { return m_w; }

    /// Draws text with its top at y; returns its height (0 for an empty text).
    qreal drawText(const QString& text, qreal x, qreal y, const TextStyle& style = {});
    /// A label at the left margin and its amount right-aligned on the same line, kept apart.
    void drawPair(const QString& label, const QString& amount, qreal y, TextStyle style);
    /// Lays text out without drawing it, fitted as its style asks.
    Prepared prepare(const QString& text, const TextStyle& style);
    /// Draws prepared text with its top-left corner at `at` (x is ignored when centred or right-aligned).
    void place(const Prepared& text, QPointF at, const TextStyle& style);
    /// A 1.5-dot anti-aliased rule across the page between the margins.
    void hLine(qreal y);

private:
    TextBlock drawBlock(const QString& text, qreal x, qreal y, const TextStyle& style);

    PrintCanvas& m_canvas;
    int m_w;
};

} // namespace zolvo
