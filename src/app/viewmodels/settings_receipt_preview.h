#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>

namespace zolvo {

/// Shows a printout picture (the black-and-white dots the printer gets) scaled to the item's
/// width; the item grows to the picture's height.
class SettingsReceiptPreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    /// The height the picture takes at the item's width.
    Q_PROPERTY(qreal scaledHeight READ scaledHeight NOTIFY imageChanged)

public:
    explicit SettingsReceiptPreview(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    qreal scaledHeight() const;

    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};

} // namespace zolvo
