#pragma once

#include "printing/bw_bitmap.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <functional>
#include <memory>

namespace zolvo {

/// Horizontal placement of a text block's lines inside the block.
enum class TextAlign
{
    Left,
    Center,
    Right
};

/// A laid-out paragraph: its size in dots and the layout to draw.
struct TextBlock
{
    qreal width = 0;  // natural width of the widest line, at most the wrap width
    qreal height = 0; // sum of the line heights
    std::shared_ptr<QTextLayout> layout;
};

/// How a rule is drawn.
struct RuleStyle
{
    qreal thickness = 1; // dots
    bool antialias = false;
};

/// Off-screen drawing surface of a printout: one canvas pixel is one printer dot.
/// Text is set in the program's font family, wrapped and aligned like a paragraph.
class PrintCanvas
{
public:
    /// A width × height canvas, transparent: dots never painted come out white on paper.
    PrintCanvas(int width, int height);
    ~PrintCanvas();
    PrintCanvas(const PrintCanvas&) = delete;
    PrintCanvas& operator=(const PrintCanvas&) = delete;

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    /// Lays out text at `size` dots, bold (700) or normal (400), wrapping at `maxWidth`.
    TextBlock layout(const QString& text, int size, bool bold, qreal maxWidth,
                     TextAlign align = TextAlign::Left);
    /// Draws a laid-out block with its top-left corner at (left, top).
    void draw(const TextBlock& block, qreal left, qreal top, const QColor& color = Qt::black);

    void fillRect(const QRectF& rect, const QColor& color);
    /// A horizontal black rule along `line`, cut square at both ends.
    void hLine(const QLineF& line, RuleStyle style);
    /// Draws a picture into target; `smooth` filters when scaling, otherwise dots are copied.
    void drawImage(const QRectF& target, const QImage& image, bool smooth);

    /// Ends drawing and hands over the pixels (premultiplied ARGB32).
    QImage finish();

private:
    const QFont& font(int size, bool bold);

    QImage m_image;
    QPainter m_painter;
    QHash<int, QFont> m_fonts;
};

/// A finished drawing: the canvas pixels and the printout's height (rows below it are unused).
struct DrawnCanvas
{
    QImage pixels; // premultiplied ARGB32, at least `height` rows
    int height = 0;
};

/// Draws a printout `width` dots wide. `draw` paints on a canvas `estimatedHeight` dots high and
/// returns the printout's final height; when that is taller than the canvas, the drawing is
/// repeated on a canvas tall enough, so nothing is cut off.
DrawnCanvas drawOnCanvas(int width, int estimatedHeight, const std::function<int(PrintCanvas&)>& draw);

} // namespace zolvo
