#include "db/database_upkeep.h"

#include "db/backups.h"
#include "db/database_helper.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QFutureWatcher>

namespace zolvo {

DatabaseUpkeep::DatabaseUpkeep(Database& db, QObject* parent) : QObject(parent), m_db(db), m_path(db.path())
{
}

void DatabaseUpkeep::start()
{
    if (!DatabaseHelper::checkPending(m_db)) {
        m_passed = true;
        backupIfDue();
        return;
    }
    StartupLog::log(QStringLiteral("step: integrity check running in the background (writes held)"));
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        watcher->deleteLater();
        onChecked(watcher->result());
    });
    watcher->setFuture(DatabaseHelper::checkInBackground(m_path));
}

void DatabaseUpkeep::onChecked(const QString& result)
{
    try {
        DatabaseHelper::finishDeferredCheck(m_db, result);
    } catch (const Error& e) {
        StartupLog::error(QStringLiteral("integrity check"), e.typeName(), e.message(), e.stackTrace());
        emit checkFailed(e.message());
        return;
    }
    m_passed = true;
    StartupLog::log(QStringLiteral("step: integrity check ok; writes allowed"));
    emit checkSucceeded();
    backupIfDue();
}

void DatabaseUpkeep::backupIfDue()
{
    if (!Backups::due(m_path))
        return;
    auto* watcher = new QFutureWatcher<Backups::Outcome>(this);
    connect(watcher, &QFutureWatcher<Backups::Outcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const Backups::Outcome outcome = watcher->result();
        if (outcome.ok) {
            StartupLog::log(QStringLiteral("step: backup written ") + outcome.text);
            emit backupWritten(outcome.text);
        } else {
            StartupLog::log(QStringLiteral("step: backup FAILED: ") + outcome.text);
            emit backupFailed(outcome.text);
        }
    });
    watcher->setFuture(Backups::backupInBackground(m_path));
}

void DatabaseUpkeep::finishAtExit()
{
    if (!m_passed || !m_db.isOpen())
        return;
    try {
        StartupLog::log(QStringLiteral("exit: backup written ") + Backups::backupNow(m_path));
    } catch (const std::exception& e) {
        StartupLog::log(QStringLiteral("exit: backup FAILED: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace zolvo
