#pragma once

#include "db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zolvo::testing {

/// True when this run's databases live on the throw-away server the test run started
/// (ZOLVO_TEST_ENGINE=postgres; its address in $ZOLVO_TEST_PG_STATE/address) instead of files.
bool onServer();
/// The throw-away server's address (empty when the run has none).
QString testServerAddress();

/// A schema of its own on the throw-away server, dropped when destroyed: one test's database.
class ServerSchema
{
public:
    ServerSchema();
    ~ServerSchema();
    ServerSchema(const ServerSchema&) = delete;
    ServerSchema& operator=(const ServerSchema&) = delete;
    /// The address whose connections see this schema's tables.
    QString address() const;

private:
    QString m_name;
};

/// A private data folder for one test: APPDATA points into a temporary directory and every
/// process-wide cache that remembers a folder or connection is reset, on entry and on exit.
class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();
    /// APPDATA itself.
    QString appData() const { return m_dir.path(); }
    /// APPDATA/ZolvoOffline.
    QString dataFolder() const;
    /// A fresh database (schema created, not seeded): the file APPDATA/ZolvoOffline/zolvo.db, or
    /// on a server run a schema of its own on the server, dropped with the folder.
    Database& database();
    /// The same database, seeded with the given owner password.
    Database& seededDatabase(const QString& ownerPassword = QStringLiteral("owner-pass"));
    /// Path of APPDATA/ZolvoOffline/zolvo.db.
    QString databasePath() const;
    /// On a server run: the address of this folder's database, for more connections to it.
    QString serverAddress();
    /// Lets go of the connection (the file closes once nobody else holds it), as a restart does.
    void closeDatabase() { m_db.reset(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousAppData;
    bool m_hadAppData;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<ServerSchema> m_schema;
};

/// Fills a fresh database file at the path, then scrambles one of its data pages so that the
/// integrity check fails while the header stays readable. Returns the damaged file's SHA-256.
QByteArray writeDamagedDatabase(const QString& path);
QByteArray fileSha256(const QString& path);
/// Grows the database past the size an open checks in full (many rows of tables, about 9 MB), so a
/// start-up open leaves its integrity check to the background.
void growPastOpenCheck(Database& db);

/// Hides every variable the data folder could come from (APPDATA, XDG_DATA_HOME, HOME) until
/// destroyed.
class NoDataFolderEnv
{
public:
    NoDataFolderEnv();
    ~NoDataFolderEnv();

private:
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

/// Pins the local clock to a fixed time until destroyed.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& time);
    ~FixedClock();
    void set(const QDateTime& time);

private:
    std::shared_ptr<QDateTime> m_time;
};

/// Makes every UPDATE of `column` in `table` fail with `message` (a write that fails half-way) on
/// either engine, until allowUpdates with the same name.
void refuseUpdates(Database& db, const QString& name, const QString& table, const QString& column,
                   const QString& message);
void allowUpdates(Database& db, const QString& name, const QString& table);
/// Turns every write of this connection into a failure (or back), on either engine.
void setQueryOnly(Database& db, bool on);

/// Adds tables numbered prefix0 … prefix(n-1): rows of our own to find in a copy or after a restart.
inline void addTables(Database& db, int n, const QString& prefix)
{
    for (int i = 0; i < n; ++i)
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES (?)"), {prefix + QString::number(i)});
}

} // namespace zolvo::testing
