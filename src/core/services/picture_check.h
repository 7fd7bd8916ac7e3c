#pragma once

#include <QString>

namespace zolvo {

/// The largest picture file the owner may choose for the menu, the logo or the QR code.
inline constexpr qint64 kMaxPictureBytes = 20LL * 1024 * 1024;
/// The widest and tallest such picture, in pixels.
inline constexpr int kMaxPictureSide = 8000;

/// Checks a picture the owner chose before it is copied into the data folder: a regular, readable
/// PNG or JPEG file of at most 20 MB and 8,000 × 8,000 pixels. Reads only the file's header, so a
/// picture that would unpack to gigabytes is refused at once. Throws ArgumentError with a Lao
/// message naming the reason.
void checkPictureFile(const QString& path);

} // namespace zolvo
