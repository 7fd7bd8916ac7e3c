#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QStringList>
#include <memory>

class QSvgRenderer;

namespace zolvo {

/// Paints one glyph: a list of SVG path layers on a 24×24 grid, each filled even-odd (so rings
/// and cut-outs work) with one colour, scaled to the largest square the item holds, centred.
/// Painted with QPainter into the item's own texture, so a screen full of symbols needs neither
/// the Shapes module's geometry nor an offscreen layer per symbol.
class GlyphView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList layers READ layers WRITE setLayers NOTIFY layersChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit GlyphView(QQuickItem* parent = nullptr);
    ~GlyphView() override;

    QStringList layers() const { return m_layers; }
    void setLayers(const QStringList& layers);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;

signals:
    void layersChanged();
    void colorChanged();

private:
    void rebuild();

    QStringList m_layers;
    QColor m_color = Qt::black;
    // Shared by every view showing the same glyph in the same colour.
    std::shared_ptr<QSvgRenderer> m_renderer;
};

} // namespace zolvo
