#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace zolvo::testing {

/// The picture as Qt's own PNG writer encodes it: an independent PNG to feed our readers.
inline QByteArray qtPng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace zolvo::testing
