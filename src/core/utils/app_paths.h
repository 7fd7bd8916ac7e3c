#pragma once

#include <QString>

namespace zolvo {

/// Finds (and creates) the per-user data folder and its picture folder.
class AppPaths
{
public:
    static inline const QString kFolderName = QStringLiteral("ZolvoOffline");
    static inline const QString kNoFolderMessage =
        QStringLiteral("APPDATA env var not set (unsupported platform).");

    /// The data folder, created if missing; cached after the first success. Throws StateError.
    static QString appDataRoot();
    /// The "images" folder inside the data folder, created if missing; not cached.
    static QString imagesDir();
    /// The data folder computed afresh, without the cache (the database helper's own road).
    static QString computeDataFolder();
    /// Forgets the cached folder, so a test can point APPDATA elsewhere.
    static void resetCache();

private:
    static QString ensureFolder(const QString& path);
};

} // namespace zolvo
