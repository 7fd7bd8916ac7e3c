#include "services/picture_store.h"

#include "db/database.h"
#include "db/stored_pictures.h"
#include "services/image_store.h"
#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

namespace zolvo {

namespace {

Q_LOGGING_CATEGORY(lcPictures, "zolvo.pictures")

// Writes the copy whole or not at all: a half-written picture would be taken as the real one.
bool writeCopy(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

PictureStore::PictureStore(Database& db) : m_db(db) {}

QString PictureStore::copyPath(const QString& name)
{
    if (m_folder.isEmpty())
        m_folder = AppPaths::imagesDir();
    return QDir(m_folder).filePath(name);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the prefix is optional and defaults
QString PictureStore::keep(const QString& sourcePath, const QString& prefix)
{
    if (m_db.engine() != Database::Engine::Postgres)
        return ImageStore::copyIntoImages(sourcePath, prefix);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw StateError(QStringLiteral("Cannot read picture %1: %2").arg(sourcePath, source.errorString()));
    const QByteArray bytes = source.readAll();
    const QString name = StoredPictures::put(m_db, bytes, ImageStore::extensionOf(sourcePath));
    QString path = copyPath(name);
    if (!QFileInfo::exists(path) && !writeCopy(path, bytes))
        throw StateError(QStringLiteral("Cannot copy picture %1 into %2").arg(sourcePath, path));
    return path;
}

std::optional<QString> PictureStore::localPath(const std::optional<QString>& stored)
{
    if (!stored || !StoredPictures::isName(*stored))
        return stored;
    QString path;
    try {
        path = copyPath(*stored);
    } catch (const Error& e) {
        // No data folder to keep copies in: the picture cannot be shown, the row keeps its name.
        qCWarning(lcPictures).noquote() << "no folder for picture copies:" << e.message();
        return stored;
    }
    if (QFileInfo::exists(path))
        return path;
    try {
        const std::optional<QByteArray> bytes = StoredPictures::fetch(m_db, *stored);
        if (!bytes)
            qCWarning(lcPictures).noquote()
                << "picture" << *stored << "is not in the database (or its bytes do not match its name)";
        else if (!writeCopy(path, *bytes))
            qCWarning(lcPictures).noquote() << "cannot write the copy" << path;
    } catch (const DatabaseError& e) {
        // Shown on the next load once the server answers again.
        qCWarning(lcPictures).noquote() << "cannot fetch picture" << *stored << ":" << e.message();
    }
    return path;
}

std::optional<QString> PictureStore::storedValue(const std::optional<QString>& local)
{
    if (!local)
        return local;
    const QFileInfo file(*local);
    if (!StoredPictures::isName(file.fileName()))
        return local;
    // Only this counter's own copies turn back into names; a file of that shape elsewhere is a path.
    try {
        if (QDir(AppPaths::imagesDir()) == file.absoluteDir())
            return file.fileName();
    } catch (const Error&) {
    }
    return local;
}

} // namespace zolvo
