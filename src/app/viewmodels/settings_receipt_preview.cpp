/*
 * Paints a picture across the item's full width and reports the height that keeps its proportions.
 */
#include "viewmodels/settings_receipt_preview.h"

#include <QPainter>

namespace zolvo {

SettingsReceiptPreview::SettingsReceiptPreview(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // scaledHeight depends on the width too, and imageChanged is its only notifier.
    connect(this, &QQuickItem::widthChanged, this, &SettingsReceiptPreview::imageChanged);
}

void SettingsReceiptPreview::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
    update();
}

qreal SettingsReceiptPreview::scaledHeight() const
{
    if (m_image.isNull() || m_image.width() == 0)
        return 0;
    // A 384 by 960 picture in an item 192 wide gives 192 * 960 / 384 = 480.
    return width() * m_image.height() / m_image.width();
}

void SettingsReceiptPreview::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->fillRect(boundingRect(), Qt::white);
    // Shrinking single-dot lines without smoothing would drop some of them altogether.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), scaledHeight()), m_image);
}

} // namespace zolvo
