#pragma once

#include "db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zolvo::testing {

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
    /// A fresh database at APPDATA/ZolvoOffline/zolvo.db (schema created, not seeded).
    Database& database();
    /// The same database, seeded with the given owner password.
    Database& seededDatabase(const QString& ownerPassword = QStringLiteral("owner-pass"));
    /// Path of APPDATA/ZolvoOffline/zolvo.db.
    QString databasePath() const;
    /// Lets go of the connection (the file closes once nobody else holds it), as a restart does.
    void closeDatabase() { m_db.reset(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousAppData;
    bool m_hadAppData;
    std::shared_ptr<Database> m_db;
};

/// Fills a fresh database file at the path, then scrambles one of its data pages so that the
/// integrity check fails while the header stays readable. Returns the damaged file's SHA-256.
QByteArray writeDamagedDatabase(const QString& path);
QByteArray fileSha256(const QString& path);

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

/// Adds tables numbered prefix0 … prefix(n-1): rows of our own to find in a copy or after a restart.
inline void addTables(Database& db, int n, const QString& prefix)
{
    for (int i = 0; i < n; ++i)
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES (?)"), {prefix + QString::number(i)});
}

} // namespace zolvo::testing
