#pragma once

#include <QString>
#include <limits>
#include <optional>

struct sqlite3;

namespace zolvo {

/// Makes sure a write-ahead log ("zolvo.db-wal") is only ever applied to the file it was
/// written for.
///
/// SQLite applies whatever valid log lies beside a database. A log left from another database,
/// or from before a backup was copied over the file, would be shown and, at the next checkpoint,
/// written into the file. So the program keeps a small record beside the file
/// ("zolvo.db-walid"): the salts of the log generation it is writing (SQLite draws new ones each
/// time it starts the log afresh) and the size and modification time the file had after the
/// program last wrote into it (only checkpoints write there). A log whose salts are not the
/// recorded ones (or their direct successors: a restart the record has not caught up with yet),
/// or found beside a file that was changed behind the program's back, does not belong.
///
/// The record is two fixed slots of text, each with a sequence number and a checksum, rewritten
/// in place through SQLite's own file layer: a write never needs a new file, a new inode or more
/// space once the record exists, and a write torn by a power cut leaves the other slot to read.
class WalIdentity
{
public:
    /// The record's path for a database path.
    static QString recordPath(const QString& dbPath);
    /// Run before SQLite opens the file. A log that does not belong is moved aside under a dated
    /// name (with its -shm) and StateError explains what was found; the file itself is untouched.
    static void checkBeforeOpen(const QString& dbPath);

    struct WalHeader
    {
        quint32 checkpoint = 0;
        quint32 salt1 = 0;
        quint32 salt2 = 0;
    };
    /// The header of a log that holds at least one frame; nothing for a missing, empty or
    /// invalid log (SQLite applies nothing from those).
    static std::optional<WalHeader> readHeader(const QString& walPath);
};

/// Keeps the record of WalIdentity current for one open read-write connection: takes over the
/// automatic checkpoints (so the record can bracket them), notes each new log generation, and
/// marks a clean close.
///
/// The record must never fall behind the log by more than the one generation the check forgives,
/// and never vouch for a file a checkpoint is changing: when it cannot be written (a full disk, a
/// failing drive) no checkpoint runs and every further commit is refused — tried again at each
/// commit — until it can. The cashier is told the disk is full; nothing acknowledged is at risk.
class WalTracker
{
public:
    WalTracker(sqlite3* db, QString dbPath);
    ~WalTracker();
    WalTracker(const WalTracker&) = delete;
    WalTracker& operator=(const WalTracker&) = delete;

    /// Called once the file is known to be sound: if no log generation is on record yet, a
    /// no-op write starts one and the record takes its salts.
    void establish();
    /// Around sqlite3_close: SQLite folds the log into the file and removes it when this is the
    /// last connection — unless the record cannot say so first, then the file is left untouched.
    void beforeClose();
    void afterClose();

    /// True while the record could not be written: commits are refused.
    bool refusingCommits() const { return m_unrecorded.has_value(); }
    /// Why, in the system's words ("" while the record is current).
    QString refusalReason() const { return m_refusal; }

    /// Frames after which the log is folded into the file (SQLite's own default).
    static constexpr int kCheckpointFrames = 1000;

private:
    struct Pending
    {
        bool open = true;
        bool fileKnown = true;
    };
    static int onCommit(void* self, sqlite3* db, const char* schema, int frames);
    static int beforeCommit(void* self);
    void noteCommit(int frames);
    /// False when the record could not be written; the tracker then refuses commits.
    bool writeRecord(bool open, bool fileKnown);

    sqlite3* m_db;
    QString m_path;
    std::optional<WalIdentity::WalHeader> m_header;
    int m_lastFrames = std::numeric_limits<int>::max(); // the first commit always looks at the log
    quint64 m_sequence = 0;
    std::optional<Pending> m_unrecorded; // the record still to be written before the next commit
    QString m_refusal;
};

} // namespace zolvo
