/*
 * Puts a copy of a picture into the images folder under a name built from the clock and leaves the
 * source where it is. copyIntoImages takes the extension from extensionOf, finds a free name and
 * only then copies; a missing source and a failed copy both end in a StateError.
 */
#include "services/image_store.h"

#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zolvo {

QString ImageStore::extensionOf(const QString& sourcePath)
{
    // Folders are dropped first, so a dot in a folder's name never counts: "my.pics/photo" has no
    // extension, "a/b.tar.gz" gives ".gz".
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot names a hidden file, not an extension.
    return dot > 0 ? name.mid(dot) : QString();
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the prefix is optional and defaults
QString ImageStore::copyIntoImages(const QString& sourcePath, const QString& prefix)
{
    const QFileInfo source(sourcePath);
    if (!source.isFile())
        throw StateError(QStringLiteral("Cannot copy picture %1: the file does not exist").arg(sourcePath));

    const QDir folder(AppPaths::imagesDir());
    const QString stem =
        (prefix.isEmpty() ? QString() : prefix + u'_') + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString extension = extensionOf(sourcePath);

    QString target = folder.filePath(stem + extension);
    // QFile::copy does not overwrite, so a taken name would fail the copy. With "1000.jpg" and
    // "1000-1.jpg" present, the loop stops at "1000-2.jpg".
    for (int suffix = 1; QFileInfo::exists(target); ++suffix)
        target = folder.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(suffix).arg(extension));

    QFile file(sourcePath);
    if (!file.copy(target))
        throw StateError(QStringLiteral("Cannot copy picture %1: %2").arg(sourcePath, file.errorString()));
    return target;
}

} // namespace zolvo
