#include "viewmodels/glyph_view.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace zolvo {

namespace {

// One glyph in one colour as a small SVG document: each layer its own path, so even-odd filling
// stays within a layer and layers add up.
QByteArray documentFor(const QStringList& layers, const QColor& color)
{
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">");
    const QString fill = QStringLiteral("fill=\"%1\" fill-opacity=\"%2\" fill-rule=\"evenodd\"")
                             .arg(color.name(QColor::HexRgb))
                             .arg(color.alphaF());
    for (const QString& layer : layers)
        text += QStringLiteral("<path %1 d=\"%2\"/>").arg(fill, layer.toHtmlEscaped());
    text += QStringLiteral("</svg>");
    return text.toUtf8();
}

// Screens show a few dozen glyphs in a handful of colours; each pair is read once and shared.
// Only the window's thread builds renderers.
std::shared_ptr<QSvgRenderer> rendererFor(const QStringList& layers, const QColor& color)
{
    static QHash<QByteArray, std::shared_ptr<QSvgRenderer>> cache;
    constexpr qsizetype kMostKept = 512;
    const QByteArray document = documentFor(layers, color);
    if (auto found = cache.constFind(document); found != cache.constEnd())
        return found.value();
    if (cache.size() >= kMostKept)
        cache.clear(); // views keep their own reference; they are only rebuilt on their next change
    auto renderer = std::make_shared<QSvgRenderer>(document);
    cache.insert(document, renderer);
    return renderer;
}

// The scene graph paints on its render thread (one per window); a renderer shared between two
// windows must not draw twice at once.
QMutex& paintLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

GlyphView::GlyphView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

GlyphView::~GlyphView() = default;

void GlyphView::setLayers(const QStringList& layers)
{
    if (layers == m_layers)
        return;
    m_layers = layers;
    rebuild();
    emit layersChanged();
}

void GlyphView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    rebuild();
    emit colorChanged();
}

void GlyphView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    rebuild();
}

void GlyphView::rebuild()
{
    // While QML still sets the properties one by one, a renderer for a half-set glyph (the default
    // colour) would be read and thrown away; the first one is made once all are in.
    if (!isComponentComplete())
        return;
    m_renderer = m_layers.isEmpty() ? nullptr : rendererFor(m_layers, m_color);
    update();
}

void GlyphView::paint(QPainter* painter)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    const qreal side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    const QMutexLocker locked(&paintLock());
    m_renderer->render(painter, square);
}

} // namespace zolvo
