/*
 * Copies an open SQLite database in small steps into a part file, then puts that file in place as
 * the day's backup. start() takes the lock and opens the copy, the caller repeats step() until it
 * returns true, and finish() moves the file. A job destroyed before finish() discards its part
 * file.
 */
#include "db/backup_job.h"

#include "db/backups.h"
#include "db/sqlite_database.h"
#include "utils/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <sqlite3.h>

namespace zolvo {

std::unique_ptr<BackupJob> BackupJob::start(SqliteDatabase& source, const QDate& day)
{
    if (!source.isOpen())
        throw StateError(QStringLiteral("the database is closed"));
    const QString& dbPath = source.path();
    const QDir dir(Backups::folder(dbPath));
    if (!QDir().mkpath(dir.path()))
        throw StateError(QStringLiteral("cannot create the backups folder %1").arg(dir.path()));

    // The answer is a message, empty when there is room. Asking before the lock and the pending
    // mark means that a full disk leaves neither behind.
    if (const QString noRoom = Backups::roomForCopy(dbPath); !noRoom.isEmpty())
        throw StateError(noRoom);
    std::unique_ptr<BackupJob> job(new BackupJob);
    job->m_lock = std::make_unique<QLockFile>(Backups::lockPath(dbPath));
    // Does not wait: a lock held elsewhere gives a null job, and other lock errors throw.
    if (!job->m_lock->tryLock(0)) {
        if (job->m_lock->error() == QLockFile::LockFailedError)
            return nullptr;
        throw StateError(QStringLiteral("cannot take the backup lock in %1").arg(dir.path()));
    }
    job->m_dbPath = dbPath;
    job->m_target = dir.filePath(Backups::fileName(day));
    job->m_part = Backups::newPartPath(job->m_target);
    // A crash or an exit before the copy is in place leaves the mark: the next start redoes it.
    Backups::markPending(dbPath);

    const int rc =
        sqlite3_open_v2(QFile::encodeName(job->m_part).constData(), &job->m_copy,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK)
        job->m_backup = sqlite3_backup_init(job->m_copy, "main", source.handle(), "main");
    // SQLite reports a failed backup start on the destination connection, so the message is read
    // there; the open's own code serves only when there is no connection at all.
    if (!job->m_backup) {
        const QString message = job->m_copy ? QString::fromUtf8(sqlite3_errmsg(job->m_copy))
                                            : QString::fromUtf8(sqlite3_errstr(rc));
        throw StateError(QStringLiteral("backup failed: ") + message);
    }
    return job;
}

BackupJob::~BackupJob()
{
    if (!m_done)
        discard();
}

void BackupJob::discard()
{
    // The backup handle must end before its destination connection closes, and the file is removed
    // only once nothing holds it open. Cleared pointers keep a later call from releasing them
    // twice.
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (m_copy)
        sqlite3_close_v2(m_copy);
    m_copy = nullptr;
    if (!m_part.isEmpty())
        Backups::removePart(m_part);
    m_done = true;
}

bool BackupJob::step(int pages)
{
    if (m_copied)
        return true;
    if (!m_backup)
        throw StateError(QStringLiteral("backup failed: the copy was dropped"));
    // With 250 pages and steps of 100, two calls return SQLITE_OK and the third copies the last 50
    // and returns SQLITE_DONE.
    const int rc = sqlite3_backup_step(m_backup, pages);
    m_remaining = sqlite3_backup_remaining(m_backup);
    m_pageCount = sqlite3_backup_pagecount(m_backup);
    // The connection is in the middle of a write of its own: the next step goes on from here.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return false;
    if (rc == SQLITE_OK)
        return false;
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errstr(rc));
        discard();
        throw StateError(QStringLiteral("backup failed: ") + message);
    }
    const int finish = sqlite3_backup_finish(m_backup);
    // The handle is gone whatever finish returned, so it is cleared before discard() could finish
    // it again.
    m_backup = nullptr;
    // A backup is one self-contained file: no -wal/-shm beside it.
    const int journal = finish == SQLITE_OK
                            ? sqlite3_exec(m_copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr)
                            : finish;
    if (journal != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errstr(journal));
        discard();
        throw StateError(QStringLiteral("backup failed: ") + message);
    }
    // Closed before m_copied is set, so finish() moves a file this job no longer has open.
    sqlite3_close_v2(m_copy);
    m_copy = nullptr;
    m_copied = true;
    return true;
}

QString BackupJob::finish(const std::function<bool()>& stop)
{
    if (!m_copied)
        throw StateError(QStringLiteral("backup failed: the copy is not complete"));
    m_done = true; // putInPlace removes the copy itself when it fails
    Backups::putInPlace(m_dbPath, m_part, m_target, stop);
    m_lock->unlock();
    return m_target;
}

} // namespace zolvo
