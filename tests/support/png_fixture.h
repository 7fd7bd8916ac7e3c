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

/// One PNG chunk: length, type, data and the CRC over type and data.
inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray c;
    const quint32 length = quint32(data.size());
    for (int s = 24; s >= 0; s -= 8)
        c.append(char((length >> s) & 0xff));
    const QByteArray typed = QByteArray(type, 4) + data;
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    c.append(typed);
    for (int s = 24; s >= 0; s -= 8)
        c.append(char((crc >> s) & 0xff));
    return c;
}

/// A well-formed picture of width × height one-bit dots: a few kilobytes on disk however
/// large the picture, so a decoder that trusted it would allocate the whole of it. Without the
/// whole data the file is cut short after its first row, as a bomb need not be valid.
inline QByteArray oneBitPng(quint32 width, quint32 height, bool wholeData = true)
{
    QByteArray ihdr;
    for (quint32 v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.append(char((v >> s) & 0xff));
    ihdr.append("\x01\x00\x00\x00\x00", 5); // 1-bit grey, deflate, standard filters, no interlace
    const QByteArray rows(qsizetype(wholeData ? height : 1) * (1 + (width + 7) / 8), '\0');
    const QByteArray idat = qCompress(rows, 9).mid(4); // qCompress prefixes the length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", {});
}

/// A PNG that announces width × height 8-bit RGB pixels but carries only a few compressed rows:
/// what a hostile 2 KB file looks like to a reader that trusts the header.
inline QByteArray announcedPng(quint32 width, quint32 height)
{
    QByteArray ihdr;
    for (quint32 v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.append(char((v >> s) & 0xff));
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, standard filters, no interlace
    // zlib's own framing: rows of white, cut long before the announced end.
    const QByteArray rows(qMin<qint64>(qint64(width) * 3 + 1, 1 << 16) * 4, char(0xff));
    const QByteArray idat = qCompress(rows).mid(4); // qCompress prefixes the length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", {});
}

} // namespace zolvo::testing
