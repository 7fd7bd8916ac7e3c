#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <zlib.h>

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

/// A PNG that announces width × height 8-bit RGB pixels but carries only a few compressed rows:
/// what a hostile 2 KB file looks like to a reader that trusts the header.
inline QByteArray announcedPng(quint32 width, quint32 height)
{
    const auto chunk = [](const char* type, const QByteArray& body) {
        QByteArray c;
        const quint32 length = quint32(body.size());
        for (int s = 24; s >= 0; s -= 8)
            c.append(char((length >> s) & 0xff));
        const QByteArray typed = QByteArray(type, 4) + body;
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
        c.append(typed);
        for (int s = 24; s >= 0; s -= 8)
            c.append(char((crc >> s) & 0xff));
        return c;
    };
    QByteArray ihdr;
    for (quint32 v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.append(char((v >> s) & 0xff));
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, standard filters, no interlace
    // zlib's own framing: rows of white, cut long before the announced end.
    const QByteArray rows(qMin<qint64>(qint64(width) * 3 + 1, 1 << 16) * 4, char(0xff));
    const QByteArray idat = qCompress(rows).mid(4); // qCompress prefixes the length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", {});
}

} // namespace zolvo::testing
