#include "db/wal_identity.h"

#include "utils/durable_file.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sqlite3.h>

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

std::optional<RecordData> readRecord(const QString& dbPath)
{
    QFile file(WalIdentity::recordPath(dbPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(4096);
    RecordData data;
    if (!text.contains("\nstate=")) {
        // Empty (a full disk under an older writer) or unreadable: it says nothing either way.
        data.unknown = true;
        return data;
    }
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
// and the file not changed after the log.
bool logFitsFile(const QString& walPath, const QString& dbPath)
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
    return QFileInfo(dbPath).lastModified() <= QFileInfo(walPath).lastModified();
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
    } else if (!record)
        reason = QStringLiteral("no record of the log this program was writing exists beside the database");
    else if (!record->open)
        reason = QStringLiteral("the program closed the database cleanly last time, so no log should exist");
    else if (!record->header || !sameGeneration(*log, *record->header))
        reason = QStringLiteral("the log comes from another database or another session");
    else if (record->file && fileStamp(dbPath) != record->file)
        reason = QStringLiteral("zolvo.db was replaced or changed after the log was written "
                                "(for example a backup copied over it)");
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
    if (const std::optional<RecordData> record = readRecord(m_path);
        record && record->open && record->header) {
        // The log beside the file was checked before the open and belongs: its generation (the
        // recorded one or its direct successor) is the one on record from now on.
        m_header = WalIdentity::readHeader(walPathOf(m_path));
    }
    writeRecord(true, true);
    sqlite3_wal_hook(m_db, &WalTracker::onCommit, this);
}

WalTracker::~WalTracker()
{
    if (m_db)
        sqlite3_wal_hook(m_db, nullptr, nullptr);
}

void WalTracker::writeRecord(bool open, bool fileKnown)
{
    const std::optional<QPair<qint64, qint64>> stamp = fileKnown ? fileStamp(m_path) : std::nullopt;
    QByteArray text = "# Which write-ahead log belongs to this database (see zolvo-db). Do not edit.\n";
    text += open ? "state=open\n" : "state=closed\n";
    text += m_header ? QByteArray("salts=%1 %2 %3\n")
                           .replace("%1", QByteArray::number(m_header->checkpoint))
                           .replace("%2", QByteArray::number(m_header->salt1))
                           .replace("%3", QByteArray::number(m_header->salt2))
                     : QByteArray("salts=none\n");
    text += stamp
                ? "file=" + QByteArray::number(stamp->first) + ' ' + QByteArray::number(stamp->second) + '\n'
                : QByteArray("file=unknown\n");
    // Written whole or not at all: a stop in the middle or a full disk leaves the previous record.
    if (const QString error = DurableFile::write(WalIdentity::recordPath(m_path), text); !error.isEmpty())
        StartupLog::log(QStringLiteral("WAL check: cannot write ") + WalIdentity::recordPath(m_path) +
                        QStringLiteral(" (") + error + u')');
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
    if (frames < kCheckpointFrames)
        return;
    // The checkpoint writes into the file: until the record has its new size and time, the
    // record does not vouch for the file, so a stop in between is not taken for a swapped file.
    writeRecord(true, false);
    int logFrames = 0;
    int copied = 0;
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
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
    // Closing the last connection folds the log into the file.
    writeRecord(true, false);
}

void WalTracker::afterClose()
{
    m_db = nullptr;
    if (const auto header = WalIdentity::readHeader(walPathOf(m_path))) {
        // Another connection (or process) keeps the log; record the generation it is writing.
        m_header = header;
        writeRecord(true, true);
        return;
    }
    m_header.reset();
    writeRecord(false, true);
}

} // namespace zolvo
