#include "printing/picture_cache.h"

#include "printing/png_reader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace zolvo {

namespace {

struct Entry
{
    QString path;
    QSize size;
    qint64 fileSize = 0;
    QDateTime modified;
    QImage image;
};

constexpr qsizetype kEntries = 4; // a logo and a QR, with room for a change of either

QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<Entry>& entries()
{
    static QList<Entry> list;
    return list;
}

} // namespace

QImage PictureCache::picture(const QString& path, QSize size, QImage (*resize)(const QImage&, int, int))
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const qint64 fileSize = info.size();
    const QDateTime modified = info.lastModified();

    {
        const QMutexLocker lock(&cacheMutex());
        QList<Entry>& list = entries();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Entry& e = list[i];
            if (e.path == path && e.size == size && e.fileSize == fileSize && e.modified == modified) {
                list.move(i, 0);
                return list.first().image;
            }
        }
    }

    // Only regular files, and no picture whose header announces absurd dimensions: a FIFO would
    // hang every receipt and a 2 KB file can announce gigapixels.
    if (!pictureFileProblem(path).isEmpty())
        return {};
    QImageReader reader(path);
    QImage image = reader.read(); // first frame
    if (image.isNull())
        return {};
    if (!size.isEmpty())
        image = resize ? resize(image, size.width(), size.height()) : image.scaled(size);

    const QMutexLocker lock(&cacheMutex());
    QList<Entry>& list = entries();
    list.removeIf([&](const Entry& e) { return e.path == path && e.size == size; });
    list.prepend({path, size, fileSize, modified, image});
    if (list.size() > kEntries)
        list.resize(kEntries);
    return image;
}

void PictureCache::clear()
{
    const QMutexLocker lock(&cacheMutex());
    entries().clear();
}

} // namespace zolvo
