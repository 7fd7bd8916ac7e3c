#pragma once

#include "db/sqlite_database.h"

#include <QFuture>
#include <QString>
#include <atomic>
#include <memory>

namespace zolvo {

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
    /// What a write meets while the integrity check still runs.
    static inline const QString kCheckingMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກຳລັງກວດສອບຖານຂໍ້ມູນ, ກະລຸນາລໍຖ້າຈັກໜ້ອຍແລ້ວລອງໃໝ່ອີກຄັ້ງ"));

    enum class IntegrityCheck
    {
        Now,      ///< always check in full before returning
        Deferred, ///< big files: return at once with writes held; see checkInBackground()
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
    /// True when openAt left the integrity check to checkInBackground (writes are held).
    static bool checkPending(const Database& db) { return db.writesHeld(); }
    /// "ok", or the integrity check's first line in lower case, from a read-only connection of
    /// its own (so it can run on any thread). Once `stop` is set the check ends early with
    /// "interrupted" (the program is closing and no longer waits for it).
    static QString integrityCheckResult(const QString& path,
                                        const std::shared_ptr<std::atomic<bool>>& stop = {});
    /// integrityCheckResult on a worker thread.
    static QFuture<QString> checkInBackground(const QString& path,
                                              std::shared_ptr<std::atomic<bool>> stop = {});
    /// After a deferred check: "ok" releases the writes and finishes the open; anything else
    /// closes the connection without touching the file and throws the check's StateError.
    static void finishDeferredCheck(SqliteDatabase& db, const QString& result);
};

} // namespace zolvo
