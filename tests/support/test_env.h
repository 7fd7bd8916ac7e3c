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

private:
    QTemporaryDir m_dir;
    QByteArray m_previousAppData;
    bool m_hadAppData;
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

} // namespace zolvo::testing
