#pragma once

#include <QByteArray>
#include <QString>

namespace zolvo {

/// Replaces a small file whole or not at all, and only reports success once the new bytes are
/// on the disk: every write, the sync, the close and the rename are checked (a buffered writer
/// can report a full disk as success and leave an empty file behind).
class DurableFile
{
public:
    /// Writes `bytes` to a unique temporary file beside `path`, syncs it and renames it over
    /// `path`. Returns "" on success, else why not; on failure `path` keeps its earlier content
    /// and no temporary file is left.
    static QString write(const QString& path, const QByteArray& bytes);
};

} // namespace zolvo
