/*
 * Encodes text with libqrencode and copies the result into a plain value.
 */
#include "pairing_qr.h"

#include <qrencode.h>

namespace zolvo {

PairingQr PairingQr::encode(const QByteArray& text)
{
    PairingQr qr;
    QRcode* code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return qr;
    qr.size = code->width;
    qr.dark.reserve(static_cast<qsizetype>(code->width) * code->width);
    // Only the lowest bit of a libqrencode byte says dark or light.
    for (int i = 0; i < code->width * code->width; ++i)
        qr.dark << ((code->data[i] & 1) != 0);
    QRcode_free(code);
    return qr;
}

} // namespace zolvo
