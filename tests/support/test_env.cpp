#include "test_env.h"

#include "db/database_helper.h"
#include "db/seed.h"
#include "utils/app_paths.h"
#include "utils/startup_log.h"
#include "utils/time_util.h"

#include <QDir>

namespace zolvo::testing {

namespace {
void resetCaches()
{
    DatabaseHelper::instance().reset();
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

Database& TempDataFolder::database()
{
    return DatabaseHelper::instance().database();
}

Database& TempDataFolder::seededDatabase(const QString& ownerPassword)
{
    Database& db = database();
    Seed::seedIfEmpty(db, ownerPassword);
    return db;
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
