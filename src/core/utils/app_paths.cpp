/*
 * Resolves the data folder under the platform's roaming folder and creates folders on demand.
 * appDataRoot remembers the first result, imagesDir builds on it, and computeDataFolder bypasses
 * it. Failures become a StateError that names the path or the missing base folder.
 */
#include "utils/app_paths.h"

#include "platform/data_folder.h"
#include "utils/errors.h"

#include <QDir>
#include <QFileInfo>

namespace zolvo {

namespace {
// Built on first use, so it does not depend on the order of static initialisation. An empty string
// means not yet computed.
QString& cachedRoot()
{
    static QString root;
    return root;
}
} // namespace

QString AppPaths::ensureFolder(const QString& path)
{
    QFileInfo info(path);
    if (info.isDir())
        return path;
    if (info.exists())
        throw StateError(QStringLiteral("Cannot create folder %1: a file of that name exists").arg(path));
    // mkpath gives no reason on failure; find the deepest existing parent to name the cause.
    if (!QDir().mkpath(path)) {
        // Climbs until something exists: for /a/b/c with only /a present, it starts at /a/b and
        // stops at /a. The root check ends the loop.
        QString existing = info.absolutePath();
        while (!QFileInfo::exists(existing) && existing != QDir::rootPath())
            existing = QFileInfo(existing).absolutePath();
        const QFileInfo parent(existing);
        const QString reason = !parent.isDir() ? QStringLiteral("not a folder: %1").arg(existing)
                               : !parent.isWritable()
                                   ? QStringLiteral("permission denied in %1").arg(existing)
                                   : QStringLiteral("the file system refused");
        throw StateError(QStringLiteral("Cannot create folder %1: %2").arg(path, reason));
    }
    return path;
}

QString AppPaths::computeDataFolder()
{
    const QString base = platform::roamingDataFolder();
    if (base.isEmpty())
        throw StateError(kNoFolderMessage);
    return ensureFolder(QDir(base).filePath(kFolderName));
}

QString AppPaths::appDataRoot()
{
    QString& root = cachedRoot();
    // When computeDataFolder throws, the cache stays empty and the next call tries again.
    if (root.isEmpty())
        root = computeDataFolder();
    return root;
}

QString AppPaths::imagesDir()
{
    return ensureFolder(QDir(appDataRoot()).filePath(QStringLiteral("images")));
}

void AppPaths::resetCache()
{
    cachedRoot().clear();
}

} // namespace zolvo
