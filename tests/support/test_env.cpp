#include "test_env.h"

#include "db/database_helper.h"
#include "db/seed.h"
#include "utils/app_paths.h"
#include "utils/startup_log.h"
#include "utils/time_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace zolvo::testing {

namespace {
void resetCaches()
{
    AppPaths::resetCache();
    StartupLog::reset();
}
} // namespace

TempDataFolder::TempDataFolder()
    : m_previousAppData(qgetenv("APPDATA")), m_hadAppData(qEnvironmentVariableIsSet("APPDATA"))
{
    qputenv("APPDATA", m_dir.path().toUtf8());
    resetCaches();
}

TempDataFolder::~TempDataFolder()
{
    m_db.reset();
    resetCaches();
    if (m_hadAppData)
        qputenv("APPDATA", m_previousAppData);
    else
        qunsetenv("APPDATA");
}

QString TempDataFolder::dataFolder() const
{
    return QDir(m_dir.path()).filePath(AppPaths::kFolderName);
}

QString TempDataFolder::databasePath() const
{
    return DatabaseHelper::defaultDbPath(); // creates the data folder as the program does
}

Database& TempDataFolder::database()
{
    if (!m_db || !m_db->isOpen())
        m_db = DatabaseHelper::openAt(databasePath());
    return *m_db;
}

Database& TempDataFolder::seededDatabase(const QString& ownerPassword)
{
    Database& db = database();
    Seed::seedIfEmpty(db, ownerPassword);
    return db;
}

QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QByteArray writeDamagedDatabase(const QString& path)
{
    {
        auto db = DatabaseHelper::openAt(path);
        Transaction tx(*db);
        for (int i = 0; i < 300; ++i)
            db->execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                        {QString::number(i), QString(200, u'x')});
        tx.commit();
        db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 8 * 4096)
        return {};
    file.seek(file.size() - 3 * 4096 + 100); // a data page of the filled table
    file.write(QByteArray(3000, '\x5a'));
    file.close();
    return fileSha256(path);
}

NoDataFolderEnv::NoDataFolderEnv()
{
    for (const char* name : {"APPDATA", "XDG_DATA_HOME", "HOME"}) {
        if (qEnvironmentVariableIsSet(name))
            m_saved.append({name, qgetenv(name)});
        qunsetenv(name);
    }
    AppPaths::resetCache();
}

NoDataFolderEnv::~NoDataFolderEnv()
{
    for (const auto& [name, value] : std::as_const(m_saved))
        qputenv(name.constData(), value);
    AppPaths::resetCache();
}

FixedClock::FixedClock(const QDateTime& time) : m_time(std::make_shared<QDateTime>(time))
{
    auto shared = m_time;
    setClockForTesting([shared] { return *shared; });
}

FixedClock::~FixedClock()
{
    setClockForTesting({});
}

void FixedClock::set(const QDateTime& time)
{
    *m_time = time;
}

} // namespace zolvo::testing
