#include "db/storage_room.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>

namespace zolvo {

namespace {
constexpr qint64 kMiB = qint64{1024} * 1024;
std::atomic<qint64> floorOverride{-1};
} // namespace

void StorageRoom::overrideFloor(std::optional<qint64> bytes)
{
    floorOverride = bytes.value_or(-1);
}

qint64 StorageRoom::floorFor(qint64 databaseBytes)
{
    if (const qint64 fixed = floorOverride; fixed >= 0)
        return fixed;
    // The log grows to about 1,000 pages (4 MB) before it is folded into the file, and the fold
    // can grow the file by as much again.
    return std::max<qint64>(16 * kMiB, databaseBytes / 8);
}

qint64 StorageRoom::reserveFor(qint64 databaseBytes)
{
    return std::max<qint64>(128 * kMiB, 3 * databaseBytes + floorFor(databaseBytes));
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the disk's bytes, then the file's, as named
StorageRoom::Reading StorageRoom::levelFor(qint64 available, qint64 databaseBytes)
{
    Reading reading;
    reading.available = available;
    reading.floor = floorFor(databaseBytes);
    reading.reserve = reserveFor(databaseBytes);
    if (available >= 0 && available < reading.floor)
        reading.level = Level::Critical;
    else if (available >= 0 && available < reading.reserve)
        reading.level = Level::Low;
    return reading;
}

StorageRoom::Reading StorageRoom::read(const QString& dbPath)
{
    const QFileInfo file(dbPath);
    const QStorageInfo storage(file.absolutePath());
    const qint64 available = storage.isValid() ? storage.bytesAvailable() : -1;
    const qint64 databaseBytes = file.size() + QFileInfo(dbPath + QStringLiteral("-wal")).size();
    return levelFor(available, databaseBytes);
}

} // namespace zolvo
