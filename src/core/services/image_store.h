#pragma once

#include <QString>

namespace zolvo {

/// Copies pictures chosen by the owner into the data folder's "images" folder.
class ImageStore
{
public:
    /// Copies the file as "<ms since 1970 UTC><ext>" or, with a prefix, "<prefix>_<ms><ext>", where
    /// ext is the source's last extension with its dot (none when it has none). A name already taken
    /// (two copies in one millisecond) gets "-1", "-2", … before the extension. Returns the copy's
    /// full path; throws StateError when the copy fails.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the prefix is optional and defaults
    static QString copyIntoImages(const QString& sourcePath, const QString& prefix = {});

    /// The source file's last extension including its dot, or empty ("photo.JPG" → ".JPG").
    static QString extensionOf(const QString& sourcePath);
};

} // namespace zolvo
