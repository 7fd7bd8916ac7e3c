#include "db/wal_identity.h"

#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sqlite3.h>
#include <vector>

namespace zolvo {

namespace {

constexpr qint64 kWalHeaderBytes = 32;
constexpr quint32 kWalMagicLe = 0x377f0682;
constexpr quint32 kWalMagicBe = 0x377f0683;

QString walPathOf(const QString& dbPath)
{
    return dbPath + QStringLiteral("-wal");
}

// What the record says; "file" is the database file's size and modification time (ms) after the
// program last wrote into it, absent while a checkpoint may be changing it.
struct RecordData
{
    bool unknown = false; // a record exists but holds nothing readable
    bool open = false;
    std::optional<WalIdentity::WalHeader> header;
    std::optional<QPair<qint64, qint64>> file;
};

std::optional<QPair<qint64, qint64>> fileStamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return qMakePair(info.size(), info.lastModified().toMSecsSinceEpoch());
}

constexpr qint64 kSlotBytes = 512;
constexpr qint64 kRecordBytes = 2 * kSlotBytes;
const QByteArray kRecordHeading =
    "# Which write-ahead log belongs to this database (see zolvo-db). Do not edit.\n";

QByteArray slotSum(QByteArrayView body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16);
}

// The key=value lines of one record; "sequence" is the slot's number (0 for the older, single
// record written before slots existed).
RecordData parseRecord(const QByteArray& text, quint64* sequence = nullptr)
{
    RecordData data;
    WalIdentity::WalHeader header;
    bool hasSalts = false;
    qint64 size = -1;
    qint64 mtime = -1;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "state") {
            data.open = value == "open";
        } else if (key == "seq" && sequence) {
            *sequence = value.toULongLong();
        } else if (key == "salts" && value != "none") {
            const QList<QByteArray> parts = value.split(' ');
            if (parts.size() == 3) {
                header.checkpoint = parts[0].toUInt();
                header.salt1 = parts[1].toUInt();
                header.salt2 = parts[2].toUInt();
                hasSalts = true;
            }
        } else if (key == "file" && value != "unknown") {
            const QList<QByteArray> parts = value.split(' ');
            if (parts.size() == 2) {
                size = parts[0].toLongLong();
                mtime = parts[1].toLongLong();
            }
        }
    }
    if (hasSalts)
        data.header = header;
    if (size >= 0)
        data.file = qMakePair(size, mtime);
    return data;
}

// One slot's record when its checksum holds.
std::optional<RecordData> readSlot(QByteArrayView slot, quint64* sequence)
{
    const qsizetype sumAt = slot.indexOf("\nsum=");
    if (sumAt < 0)
        return std::nullopt;
    const QByteArrayView body = slot.first(sumAt + 1);
    const QByteArray sum =
        slot.sliced(sumAt + 5, std::min<qsizetype>(16, slot.size() - sumAt - 5)).toByteArray();
    if (sum != slotSum(body) || !body.contains("\nstate="))
        return std::nullopt;
    return parseRecord(body.toByteArray(), sequence);
}

struct StoredRecord
{
    RecordData data;
    quint64 sequence = 0;
};

std::optional<StoredRecord> readStoredRecord(const QString& dbPath)
{
    QFile file(WalIdentity::recordPath(dbPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(4096);
    StoredRecord stored;
    if (text.size() == kRecordBytes) {
        std::optional<StoredRecord> best;
        for (int slot = 0; slot < 2; ++slot) {
            quint64 sequence = 0;
            if (const auto data =
                    readSlot(QByteArrayView(text).sliced(slot * kSlotBytes, kSlotBytes), &sequence);
                data && (!best || sequence > best->sequence))
                best = StoredRecord{*data, sequence};
        }
        if (best)
            return best;
    }
    if (text.contains("\nstate=") && !text.contains("\nsum=")) {
        // The single record of earlier versions.
        stored.data = parseRecord(text);
        return stored;
    }
    // Empty (a full disk under an older writer), both slots torn, or not ours: it says nothing
    // either way.
    stored.data.unknown = true;
    return stored;
}

std::optional<RecordData> readRecord(const QString& dbPath)
{
    if (auto stored = readStoredRecord(dbPath))
        return stored->data;
    return std::nullopt;
}

// Writes through SQLite's own file layer, the one the database itself goes through: the same
// sync rules, the same behaviour on every platform, and whatever stands between SQLite and the
// disk (a test's power cut, a failing drive) sees the record's writes as it sees the log's.
QString writeThroughSqlite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return QStringLiteral("no file layer");
    std::vector<char> storage(size_t(vfs->szOsFile), '\0');
    auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // A journal-like file: created beside the database, and its folder synced with the first sync
    // so a new record survives a power cut.
    int rc = vfs->xOpen(vfs, name.constData(), file,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SUPER_JOURNAL, nullptr);
    if (rc != SQLITE_OK)
        return QStringLiteral("cannot open: %1").arg(QString::fromUtf8(sqlite3_errstr(rc)));
    rc = file->pMethods->xWrite(file, bytes.constData(), int(bytes.size()), offset);
    if (rc == SQLITE_OK)
        rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    const int closed = file->pMethods->xClose(file);
    if (rc == SQLITE_OK)
        rc = closed;
    return rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errstr(rc));
}

bool sameGeneration(const WalIdentity::WalHeader& log, const WalIdentity::WalHeader& recorded)
{
    if (log.salt1 == recorded.salt1 && log.salt2 == recorded.salt2 && log.checkpoint == recorded.checkpoint)
        return true;
    // SQLite restarts the log after a complete checkpoint with salt-1 one higher (salt-2 fresh
    // random) and the checkpoint number one higher; a stop right after that restart leaves the
    // record one generation behind. A foreign log matches this by chance once in 2^32.
    return log.salt1 == recorded.salt1 + 1 && log.checkpoint == recorded.checkpoint + 1;
}

QString moveAside(const QString& path, const QString& stamp)
{
    if (!QFileInfo::exists(path))
        return {};
    QString target = path + QStringLiteral(".unused-") + stamp;
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = path + QStringLiteral(".unused-%1-%2").arg(stamp).arg(i);
    if (!QFile::rename(path, target))
        throw StateError(
            QStringLiteral("A write-ahead log (%1) was found that does not belong to this database, "
                           "and it could not be moved aside. Move it out of the folder by hand "
                           "(do not delete it), then start Zolvo Lite again.")
                .arg(path));
    return target;
}

// The page size a log's header names against the file's own (bytes 16-17 of its header, 1 = 65536),
// and (unless told otherwise) the file not changed after the log.
bool logFitsFile(const QString& walPath, const QString& dbPath, bool notOlderThanFile = true)
{
    QFile wal(walPath);
    QFile db(dbPath);
    if (!wal.open(QIODevice::ReadOnly) || !db.open(QIODevice::ReadOnly))
        return false;
    const QByteArray walHeader = wal.read(kWalHeaderBytes);
    const QByteArray dbHeader = db.read(100);
    if (walHeader.size() != kWalHeaderBytes || dbHeader.size() != 100)
        return false;
    const quint32 walPage = qFromBigEndian<quint32>(walHeader.constData() + 8);
    const quint32 dbPageField = qFromBigEndian<quint16>(dbHeader.constData() + 16);
    const quint32 dbPage = dbPageField == 1 ? 65536 : dbPageField;
    if (walPage != dbPage)
        return false;
    return !notOlderThanFile || QFileInfo(dbPath).lastModified() <= QFileInfo(walPath).lastModified();
}

} // namespace

QString WalIdentity::recordPath(const QString& dbPath)
{
    return dbPath + QStringLiteral("-walid");
}

std::optional<WalIdentity::WalHeader> WalIdentity::readHeader(const QString& walPath)
{
    QFile file(walPath);
    // Only a regular file can be a log SQLite would apply; anything else it refuses on its own.
    if (!QFileInfo(walPath).isFile() || file.size() <= kWalHeaderBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kWalHeaderBytes);
    if (bytes.size() != kWalHeaderBytes)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 magic = qFromBigEndian<quint32>(p);
    if (magic != kWalMagicLe && magic != kWalMagicBe)
        return std::nullopt;
    return WalHeader{qFromBigEndian<quint32>(p + 12), qFromBigEndian<quint32>(p + 16),
                     qFromBigEndian<quint32>(p + 20)};
}

void WalIdentity::checkBeforeOpen(const QString& dbPath)
{
    const QString walPath = walPathOf(dbPath);
    const std::optional<WalHeader> log = readHeader(walPath);
    if (!log)
        return;
    const std::optional<RecordData> record = readRecord(dbPath);
    QString reason;
    if (record && record->unknown) {
        // Setting aside a log that belongs to the file loses sales and can leave the file
        // half-checkpointed, so an unreadable record is decided by what the files show: a log of
        // the file's own page size, not older than the file's last change, is taken as its own.
        if (logFitsFile(walPath, dbPath)) {
            StartupLog::log(QStringLiteral("WAL check: the log record is empty or unreadable; the log "
                                           "fits the file and is applied"));
            return;
        }
        reason =
            QStringLiteral("the log record is unreadable and the log does not fit the file (another page "
                           "size, or the file changed after the log was written)");
    } else if (!record) {
        // The record is written (and its folder synced) before this program writes any log, so a
        // log without one was put here from elsewhere.
        reason = QStringLiteral("no record of the log this program was writing exists beside the database");
    } else if (!logFitsFile(walPath, dbPath, false)) {
        reason = QStringLiteral("the log's page size is not the file's");
    } else if (record->file && fileStamp(dbPath) != record->file) {
        reason = QStringLiteral("zolvo.db was replaced or changed after the log was written "
                                "(for example a backup copied over it)");
    } else if (!record->header) {
        // Open with no generation on record: the program was stopped between starting a log and
        // noting its salts (the next step after the note that it was open). The file is as the
        // program last left it, so the log is the one it was starting.
        if (!record->open)
            reason =
                QStringLiteral("the program closed the database cleanly last time, so no log should exist");
        else
            StartupLog::log(
                QStringLiteral("WAL check: a log started before its salts were recorded; applied"));
    } else if (!sameGeneration(*log, *record->header)) {
        reason = QStringLiteral("the log comes from another database or another session");
    } else if (!record->open) {
        // The recorded generation after a clean close: a removal of the log the disk did not keep
        // (a power cut right after the close). Its frames are already in the file; applying them
        // again changes nothing.
        StartupLog::log(QStringLiteral("WAL check: the log of the last clean close came back; applied"));
    }
    if (reason.isEmpty())
        return;

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString movedWal = moveAside(walPath, stamp);
    moveAside(dbPath + QStringLiteral("-shm"), stamp);
    StartupLog::log(QStringLiteral("WAL check: foreign or stale log moved to ") + movedWal +
                    QStringLiteral(" (") + reason + u')');
    throw StateError(
        QStringLiteral("A write-ahead log that does not belong to zolvo.db was found: %1. It was NOT "
                       "applied; it was moved aside to %2. zolvo.db itself is unchanged and shows "
                       "its data as of its last save into the file. Start Zolvo Lite again to "
                       "continue with it; keep the moved file until you are sure nothing is "
                       "missing.")
            .arg(reason, QFileInfo(movedWal).fileName()));
}

// ---- Tracker -------------------------------------------------------------------------------

WalTracker::WalTracker(sqlite3* db, QString dbPath) : m_db(db), m_path(std::move(dbPath))
{
    if (const std::optional<StoredRecord> stored = readStoredRecord(m_path)) {
        m_sequence = stored->sequence;
        // The log beside the file was checked before the open and belongs: its generation (the
        // recorded one or its direct successor) is the one on record from now on.
        m_header = WalIdentity::readHeader(walPathOf(m_path));
    }
    sqlite3_commit_hook(m_db, &WalTracker::beforeCommit, this);
    sqlite3_wal_hook(m_db, &WalTracker::onCommit, this);
    writeRecord(true, true);
}

WalTracker::~WalTracker()
{
    if (m_db) {
        sqlite3_wal_hook(m_db, nullptr, nullptr);
        sqlite3_commit_hook(m_db, nullptr, nullptr);
    }
}

bool WalTracker::writeRecord(bool open, bool fileKnown)
{
    const std::optional<QPair<qint64, qint64>> stamp = fileKnown ? fileStamp(m_path) : std::nullopt;
    const quint64 sequence = m_sequence + 1;
    QByteArray body = kRecordHeading;
    body += "seq=" + QByteArray::number(sequence) + '\n';
    body += open ? "state=open\n" : "state=closed\n";
    body += m_header ? QByteArray("salts=%1 %2 %3\n")
                           .replace("%1", QByteArray::number(m_header->checkpoint))
                           .replace("%2", QByteArray::number(m_header->salt1))
                           .replace("%3", QByteArray::number(m_header->salt2))
                     : QByteArray("salts=none\n");
    body += stamp
                ? "file=" + QByteArray::number(stamp->first) + ' ' + QByteArray::number(stamp->second) + '\n'
                : QByteArray("file=unknown\n");
    QByteArray slot = body + "sum=" + slotSum(body) + '\n';
    slot.append(kSlotBytes - slot.size(), ' ');
    slot[kSlotBytes - 1] = '\n';

    const QString path = WalIdentity::recordPath(m_path);
    QString error;
    if (QFileInfo(path).size() == kRecordBytes) {
        // The slot the last record is not in: a write torn by a power cut leaves that one whole.
        error = writeThroughSqlite(path, qint64(sequence % 2) * kSlotBytes, slot);
    } else {
        // A new record (or one of an earlier version): both slots at once, the other one empty.
        QByteArray whole(kRecordBytes, ' ');
        whole.replace(qint64(sequence % 2) * kSlotBytes, kSlotBytes, slot);
        error = writeThroughSqlite(path, 0, whole);
    }
    if (error.isEmpty()) {
        m_sequence = sequence;
        if (m_unrecorded)
            StartupLog::log(QStringLiteral("WAL check: the record is written again; commits go on"));
        m_unrecorded.reset();
        m_refusal.clear();
        return true;
    }
    if (!m_unrecorded)
        StartupLog::log(QStringLiteral("WAL check: cannot write ") + path + QStringLiteral(" (") + error +
                        QStringLiteral("); commits are refused until it can be written"));
    m_unrecorded = Pending{open, fileKnown};
    m_refusal = error;
    return false;
}

int WalTracker::beforeCommit(void* self)
{
    auto* tracker = static_cast<WalTracker*>(self);
    if (!tracker->m_unrecorded)
        return 0;
    // Space may have been freed since: the record first, then the commit.
    const Pending pending = *tracker->m_unrecorded;
    return tracker->writeRecord(pending.open, pending.fileKnown) ? 0 : 1;
}

int WalTracker::onCommit(void* self, sqlite3*, const char*, int frames)
{
    static_cast<WalTracker*>(self)->noteCommit(frames);
    return SQLITE_OK;
}

void WalTracker::noteCommit(int frames)
{
    // A frame count that did not grow means SQLite started the log afresh with new salts.
    if (!m_header || frames <= m_lastFrames) {
        if (const auto header = WalIdentity::readHeader(walPathOf(m_path));
            header && (!m_header || header->salt1 != m_header->salt1 || header->salt2 != m_header->salt2)) {
            m_header = header;
            writeRecord(true, true);
        }
    }
    m_lastFrames = frames;
    if (frames < kCheckpointFrames || m_unrecorded)
        return;
    // The checkpoint writes into the file: until the record has its new size and time, the
    // record must not vouch for the file, so a stop in between is not taken for a swapped file.
    // When that cannot be said, the file is not touched at all.
    if (!writeRecord(true, false))
        return;
    int logFrames = 0;
    int copied = 0;
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    // Should this fail, the record keeps saying "unknown", which is safe.
    writeRecord(true, true);
}

void WalTracker::establish()
{
    if (m_header)
        return;
    // PRAGMA takes no parameters; the value is the file's own version read back.
    const int version = [this] {
        sqlite3_stmt* stmt = nullptr;
        int v = 0;
        if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            v = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return v;
    }();
    const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(version);
    // The commit reaches onCommit, which records the new log's salts.
    sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
}

void WalTracker::beforeClose()
{
    sqlite3_wal_hook(m_db, nullptr, nullptr);
    sqlite3_commit_hook(m_db, nullptr, nullptr);
    // Closing the last connection folds the log into the file: only once the record no longer
    // vouches for the file. Otherwise the file stays as it is and the log with it, which the
    // record still describes.
    if (m_unrecorded || !writeRecord(true, false))
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void WalTracker::afterClose()
{
    m_db = nullptr;
    if (const auto header = WalIdentity::readHeader(walPathOf(m_path))) {
        // The log stays (another connection or process keeps it, or the fold was left out):
        // record the generation it holds.
        m_header = header;
        writeRecord(true, true);
        return;
    }
    // The last generation stays on record: should the disk lose the log's removal, the log that
    // comes back is known as this one's.
    writeRecord(false, true);
}

} // namespace zolvo
