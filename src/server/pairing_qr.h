#pragma once

#include <QByteArray>
#include <QList>

namespace zolvo {

/// The modules of a QR code (libqrencode, error correction M), row by row, for the owner's screen
/// to draw: nothing of the pairing link is written anywhere.
struct PairingQr
{
    int size = 0;     // modules per side; 0 when the text could not be encoded
    QList<bool> dark; // size × size, row by row

    static PairingQr encode(const QByteArray& text);
};

} // namespace zolvo
