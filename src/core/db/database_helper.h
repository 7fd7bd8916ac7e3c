#pragma once

#include "db/sqlite_database.h"

#include <QFuture>
#include <QString>
#include <memory>

class QThreadPool;

namespace zolvo {

class CheckControl;
class PgDatabase;

/// Opens "zolvo.db" the one way the program does, with the checks that keep a wrong, damaged or
/// unwritable file from ever taking a sale. Who holds the connection is up to the caller
/// (start-up's application context, a tool, a test).
class DatabaseHelper
{
public:
    static inline const QString kFileName = QStringLiteral("zolvo.db");
    /// Files up to this size are checked in full while opening; bigger ones after the window is
    /// up (the full check reads the whole file: seconds for a few hundred megabytes).
    static constexpr qint64 kOpenCheckLimitBytes = 8LL * 1024 * 1024;

    enum class IntegrityCheck
    {
        Now,      ///< always check in full before returning
        Deferred, ///< big files: return at once and check in the background; see deferCheck()
    };

    /// Full path of "zolvo.db"; creates the data folder. Throws StateError without one.
    static QString defaultDbPath();
    /// Opens (or returns the already open connection to) the file: a log that does not belong is
    /// moved aside, a folder, an unreadable or read-only file, a newer schema version or a
    /// missing table stop the open before anything is written; a new file gets the schema; then
    /// the pragmas and the integrity check. Every failure is a StateError with a clear text.
    static std::shared_ptr<SqliteDatabase> openAt(const QString& path,
                                                  IntegrityCheck check = IntegrityCheck::Now);
    /// Connects to a shop database on a server ("postgresql://user@host:port/dbname"), gives an
    /// empty one the schema and brings an older one up to date (one counter at a time), and
    /// refuses a newer one. Failures are StateErrors that name the address and say why.
    static std::shared_ptr<PgDatabase> openServer(const QString& address, const QString& password = {});
    /// The Lao message for a server that cannot be used: which address, why in plain words, and the
    /// server's own text for whoever sets it up.
    static QString serverFailureText(const QString& address, const QString& serverMessage);
    /// Leaves the file's full check to checkInBackground, as openAt does for a big file. Sales go
    /// on meanwhile (the check reads a snapshot of its own); until the check has passed, nothing
    /// is folded from the log into the file when the connection closes, so a file that fails
    /// keeps every byte it had.
    static void deferCheck(SqliteDatabase& db);
    /// True when the connection's file still waits for its deferred check.
    static bool checkPending(const Database& db);
    /// "ok", or the integrity check's first line in lower case, from a read-only connection of
    /// its own (so it can run on any thread beside the writing one). Once `control` is stopped
    /// the check ends at once with "interrupted" (the program is closing and no longer waits).
    static QString integrityCheckResult(const QString& path,
                                        const std::shared_ptr<CheckControl>& control = {});
    /// integrityCheckResult on a worker thread (the shared pool unless one is given).
    static QFuture<QString> checkInBackground(const QString& path, std::shared_ptr<CheckControl> control = {},
                                              QThreadPool* pool = nullptr);
    /// After a deferred check: "ok" finishes the open and lets the log reach the file again;
    /// anything else closes the connection without touching the file and throws the check's
    /// StateError.
    static void finishDeferredCheck(SqliteDatabase& db, const QString& result);
};

} // namespace zolvo
