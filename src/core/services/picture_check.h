#pragma once

#include <QString>

namespace zolvo {

/// Refuses a picture file before it is copied in: it must be a readable regular file of at most
/// 20 MB holding a PNG or JPEG picture of at most 8,000 × 8,000 pixels. Only the header is read,
/// no pixels are decoded. Throws ArgumentError with a Lao message.
void checkPictureFile(const QString& path);

} // namespace zolvo
