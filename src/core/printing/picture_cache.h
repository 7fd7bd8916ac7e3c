#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace zolvo {

/// The shop's logo and QR pictures, decoded once and kept while their files stay the same
/// (path, size and modification time). Every receipt prints them, and decoding them anew each
/// time cost more than drawing the whole rest of the receipt. (A file rewritten with the same
/// size within the file system's clock tick would go unnoticed; pictures are changed by hand.)
class PictureCache
{
public:
    /// The first frame of the picture at path, resized to `size` unless that is empty; a null image
    /// when the path is empty or the file cannot be read or decoded. `resize` turns the decoded
    /// picture into the wanted one and is called only when the file is not cached yet.
    static QImage picture(const QString& path, QSize size = {},
                          QImage (*resize)(const QImage&, int, int) = nullptr);
    /// Forgets every picture (for tests).
    static void clear();
};

} // namespace zolvo
