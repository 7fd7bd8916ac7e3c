#include "printing/print_canvas.h"

#include "printing/line_breaks.h"
#include "utils/fonts.h"

#include <QTextOption>
#include <cstdlib>
#include <new>

namespace zolvo {

namespace {

// A zero-filled (transparent) canvas from calloc: the pages the drawing never reaches are never
// touched, where a fill would write megabytes below the printout's end on every job. Transparent
// dots composite to white, so they print exactly like a white background.
QImage transparentCanvas(int width, int height)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    void* data = std::calloc(size_t(bytesPerLine) * size_t(height), 1);
    if (!data)
        throw std::bad_alloc();
    return QImage(
        static_cast<uchar*>(data), width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied,
        [](void* p) { std::free(p); }, data);
}

} // namespace

PrintCanvas::PrintCanvas(int width, int height) : m_image(transparentCanvas(qMax(width, 1), qMax(height, 1)))
{
    registerEmbeddedFonts();
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

PrintCanvas::~PrintCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

const QFont& PrintCanvas::font(int size, bool bold)
{
    // One QFont per size and weight for the whole printout: resolving the family and its
    // fallbacks is the costly part of setting text, so it is done once, not per line.
    const int key = size * 2 + (bold ? 1 : 0);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        QFont font(kUiFontFamily);
        font.setPixelSize(size);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        it = m_fonts.insert(key, font);
    }
    return *it;
}

namespace {

TextBlock runLayout(const QString& text, const QFont& font, QPaintDevice* device, qreal maxWidth)
{
    TextBlock block;
    block.layout = std::make_shared<QTextLayout>(text, font, device);
    QTextLayout& layout = *block.layout;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax<qreal>(maxWidth, 1));
        line.setPosition(QPointF(0, block.height));
        block.height += line.height();
        block.width = qMax(block.width, line.naturalTextWidth());
    }
    layout.endLayout();
    block.width = qMin(block.width, maxWidth);
    return block;
}

} // namespace

TextBlock PrintCanvas::layout(const QString& text, int size, bool bold, qreal maxWidth, TextAlign align)
{
    const QFont& textFont = font(size, bold);
    TextBlock block = runLayout(text, textFont, &m_image, maxWidth);
    // Only text that had to wrap pays for the dictionary.
    if (block.layout->lineCount() > 1 && needsDictionaryBreaks(text)) {
        const QString broken = withDictionaryLineBreaks(text, textFont, maxWidth, &m_image);
        if (broken != text)
            block = runLayout(broken, textFont, &m_image, maxWidth);
    }
    QTextLayout& layout = *block.layout;

    // Lines are aligned inside the block's own width, like a paragraph that shrinks to its text.
    if (align != TextAlign::Left) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine line = layout.lineAt(i);
            const qreal slack = block.width - line.naturalTextWidth();
            line.setPosition(QPointF(align == TextAlign::Center ? slack / 2 : slack, line.y()));
        }
    }
    return block;
}

void PrintCanvas::draw(const TextBlock& block, qreal left, qreal top, const QColor& color)
{
    if (!block.layout)
        return;
    m_painter.setPen(color);
    block.layout->draw(&m_painter, QPointF(left, top));
}

void PrintCanvas::fillRect(const QRectF& rect, const QColor& color)
{
    m_painter.fillRect(rect, color);
}

void PrintCanvas::hLine(const QLineF& line, RuleStyle style)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, style.antialias);
    QPen pen(Qt::black, style.thickness);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(line);
    m_painter.restore();
}

void PrintCanvas::drawImage(const QRectF& target, const QImage& image, bool smooth)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    m_painter.setRenderHint(QPainter::Antialiasing, smooth);
    m_painter.drawImage(target, image);
    m_painter.restore();
}

QImage PrintCanvas::finish()
{
    if (m_painter.isActive())
        m_painter.end();
    return std::move(m_image);
}

DrawnCanvas drawOnCanvas(int width, int estimatedHeight, const std::function<int(PrintCanvas&)>& draw)
{
    DrawnCanvas out;
    {
        PrintCanvas canvas(width, estimatedHeight);
        out.height = qMax(draw(canvas), 0);
        out.pixels = canvas.finish();
    }
    if (out.height > out.pixels.height()) {
        PrintCanvas canvas(width, out.height);
        draw(canvas);
        out.pixels = canvas.finish();
    }
    return out;
}

} // namespace zolvo
