#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
struct sqlite3;
struct sqlite3_backup;

namespace zolvo {

class SqliteDatabase;

/// One day's backup of the program's open connection, copied a few hundred pages at a time so
/// the window's thread can do it between taps: writes made through the connection meanwhile go
/// into the copy as well. The copy grows in a temporary file of its own beside the day's
/// backup; only a finished, checked copy replaces that backup, so stopping half-way (an exit, a
/// crash) leaves the earlier one whole.
class BackupJob
{
public:
    /// Pages copied per step: about a megabyte, a few milliseconds of work.
    static constexpr int kStepPages = 256;

    /// Takes the backup lock and opens the temporary file; null while another backup (zolvo-db's)
    /// holds the lock. Throws StateError when the folder or the file cannot be written.
    static std::unique_ptr<BackupJob> start(SqliteDatabase& source, const QDate& day = QDate::currentDate());
    /// Drops an unfinished copy: its temporary file goes, the day's backup stays as it was.
    ~BackupJob();
    BackupJob(const BackupJob&) = delete;
    BackupJob& operator=(const BackupJob&) = delete;

    /// Copies up to `pages` more pages; true once every page is in the copy. A step that finds
    /// the connection in the middle of a write does nothing and is simply tried again. Throws
    /// StateError when the copy fails.
    bool step(int pages = kStepPages);
    bool copied() const { return m_copied; }
    /// Pages still to copy and the file's size in pages, as of the last step.
    int remaining() const { return m_remaining; }
    int pageCount() const { return m_pageCount; }

    /// After the last step, on any thread: checks the copy, puts it in place of the day's
    /// backup and keeps the newest ones. `stop` (may be empty) ends the check early when it
    /// answers true; the copy is then dropped. Returns the backup's path; throws StateError.
    QString finish(const std::function<bool()>& stop = {});

    const QString& target() const { return m_target; }
    const QString& partPath() const { return m_part; }

private:
    BackupJob() = default;
    void discard();

    QString m_dbPath;
    QString m_target;
    QString m_part;
    std::unique_ptr<QLockFile> m_lock;
    sqlite3* m_copy = nullptr;
    sqlite3_backup* m_backup = nullptr;
    int m_remaining = -1;
    int m_pageCount = -1;
    bool m_copied = false;
    bool m_done = false;
};

} // namespace zolvo
