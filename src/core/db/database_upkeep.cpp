#include "db/database_upkeep.h"

#include "db/backup_job.h"
#include "db/backups.h"
#include "db/check_control.h"
#include "db/database_helper.h"
#include "db/sqlite_database.h"
#include "utils/errors.h"
#include "utils/off_thread.h"
#include "utils/startup_log.h"

#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <algorithm>
#include <sqlite3.h>

namespace zolvo {

namespace {
// Nothing else runs at exit: bigger steps, the budget checked between them.
constexpr int kExitStepPages = 1024;
} // namespace

DatabaseUpkeep::DatabaseUpkeep(SqliteDatabase& db, QObject* parent) : DatabaseUpkeep(db, Timing{}, parent) {}

DatabaseUpkeep::DatabaseUpkeep(SqliteDatabase& db, Timing timing, QObject* parent)
    : QObject(parent), m_db(db), m_path(db.path()), m_timing(timing),
      m_check(std::make_shared<CheckControl>())
{
    m_worker.setMaxThreadCount(1);
    m_stepTimer.setInterval(m_timing.stepPause);
    connect(&m_stepTimer, &QTimer::timeout, this, &DatabaseUpkeep::stepBackup);
    // Looks for quiet often enough to notice it within about a quarter of the quiet time.
    m_watchTimer.setInterval(std::max(std::chrono::milliseconds(20), m_timing.quiet / 4));
    connect(&m_watchTimer, &QTimer::timeout, this, &DatabaseUpkeep::watchForChanges);
}

DatabaseUpkeep::~DatabaseUpkeep()
{
    stopBackgroundWork();
}

void DatabaseUpkeep::start()
{
    if (!DatabaseHelper::checkPending(m_db)) {
        afterCheck();
        return;
    }
    // The check reads a snapshot on a connection of its own: sales and sign-ins go on meanwhile.
    StartupLog::log(QStringLiteral("step: integrity check running in the background (sales go on)"));
    m_checking = true;
    m_check->setPause(m_timing.checkPause);
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        watcher->deleteLater();
        onChecked(watcher->result());
    });
    // On our own worker, so the exit knows when its connection is closed.
    watcher->setFuture(DatabaseHelper::checkInBackground(m_path, m_check, &m_worker));
}

void DatabaseUpkeep::onChecked(const QString& result)
{
    // A check stopped by the exit says nothing about the file.
    if (m_exiting || m_check->stopped())
        return;
    m_checking = false;
    try {
        DatabaseHelper::finishDeferredCheck(m_db, result);
    } catch (const Error& e) {
        StartupLog::error(QStringLiteral("integrity check"), e.typeName(), e.message(), e.stackTrace());
        emit checkFailed(e.message());
        return;
    }
    StartupLog::log(QStringLiteral("step: integrity check ok"));
    emit checkSucceeded();
    afterCheck();
}

void DatabaseUpkeep::afterCheck()
{
    m_passed = true;
    // What the day's backup holds is unknown until this run writes one; a day with a backup
    // and no mark of an unfinished one counts as holding the file as it was opened.
    m_lastSeen = changeMark();
    m_quietFor.start();
    if (!Backups::due(m_path))
        m_backedUp = m_lastSeen;
    m_watchTimer.start();
    if (Backups::due(m_path))
        QTimer::singleShot(0, this, &DatabaseUpkeep::startBackup);
}

DatabaseUpkeep::ChangeMark DatabaseUpkeep::changeMark() const
{
    if (!m_db.isOpen())
        return {};
    // Our own writes, and (through data_version) a write of any other connection to the file.
    return {sqlite3_total_changes64(m_db.handle()),
            m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong()};
}

bool DatabaseUpkeep::backupRunning() const
{
    return m_job != nullptr;
}

void DatabaseUpkeep::watchForChanges()
{
    if (m_exiting || !m_db.isOpen())
        return;
    const ChangeMark now = changeMark();
    if (!(now == m_lastSeen)) {
        m_lastSeen = now;
        m_quietFor.restart();
        return;
    }
    if (m_job || now == m_backedUp)
        return;
    // The day's first backup (or one another backup kept waiting) goes as soon as it can.
    const bool due = Backups::due(m_path);
    if (!due && (m_quietFor.elapsed() < m_timing.quiet.count() ||
                 (m_sinceBackup.isValid() && m_sinceBackup.elapsed() < m_timing.refreshGap.count())))
        return;
    startBackup();
}

void DatabaseUpkeep::startBackup()
{
    if (m_job || m_exiting || !m_db.isOpen())
        return;
    try {
        m_job = BackupJob::start(m_db);
    } catch (const Error& e) {
        StartupLog::log(QStringLiteral("step: backup FAILED: ") + e.message());
        m_sinceBackup.start(); // not again at once: the next refresh may find the disk better
        m_backedUp = changeMark();
        emit backupFailed(e.message());
        return;
    }
    if (!m_job) {
        // zolvo-db is writing one; the watch tries again.
        StartupLog::log(QStringLiteral("backup: another backup is running; trying again later"));
        return;
    }
    StartupLog::log(QStringLiteral("backup: started in the background"));
    emit backupStarted();
    m_stepTimer.start();
}

void DatabaseUpkeep::stepBackup()
{
    if (!m_job || m_checkingCopy)
        return;
    if (!m_db.isOpen()) {
        m_stepTimer.stop();
        m_job.reset();
        return;
    }
    try {
        if (!m_job->step(m_timing.stepPages))
            return;
    } catch (const Error& e) {
        m_stepTimer.stop();
        m_job.reset();
        onCopyChecked(false, e.message());
        return;
    }
    m_stepTimer.stop();
    // Every write so far went into the copy with the steps; later ones wait for the next refresh.
    m_inCopy = changeMark();
    checkCopyInBackground();
}

void DatabaseUpkeep::checkCopyInBackground()
{
    // The check reads the whole copy: seconds on a big file, so on the worker. The job stays
    // ours until the result is back.
    m_checkingCopy = true;
    auto* watcher = new QFutureWatcher<Backups::Outcome>(this);
    connect(watcher, &QFutureWatcher<Backups::Outcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const Backups::Outcome outcome = watcher->result();
        m_checkingCopy = false;
        m_job.reset();
        if (!m_exiting)
            onCopyChecked(outcome.ok, outcome.text);
    });
    m_copyCheck = runOffThread(
        [job = m_job.get(), stop = m_stop] {
            Backups::Outcome outcome;
            try {
                outcome = {true, job->finish([&stop] { return stop->load(); })};
            } catch (const std::exception& e) {
                outcome = {false, QString::fromUtf8(e.what())};
            }
            return outcome;
        },
        &m_worker);
    watcher->setFuture(m_copyCheck);
}

void DatabaseUpkeep::onCopyChecked(bool ok, const QString& text)
{
    m_sinceBackup.start();
    if (ok) {
        m_backedUp = m_inCopy;
        StartupLog::log(QStringLiteral("step: backup written ") + text);
        emit backupWritten(text);
    } else {
        // Not tried again until something changes and the program is quiet again.
        m_backedUp = changeMark();
        StartupLog::log(QStringLiteral("step: backup FAILED: ") + text);
        emit backupFailed(text);
    }
}

void DatabaseUpkeep::stopBackgroundWork()
{
    m_exiting = true;
    m_stepTimer.stop();
    m_watchTimer.stop();
    m_stop->store(true);
    // The file's own check is interrupted mid-statement; its log stays beside the file, unfolded,
    // and the next start checks the file again.
    m_check->stop();
    if (m_checking) {
        m_checking = false;
        StartupLog::log(QStringLiteral("exit: integrity check stopped; it runs again at the next start"));
    }
    // Both checks stop within milliseconds once asked; a copy's is dropped.
    m_worker.waitForDone();
    m_checkingCopy = false;
    m_job.reset();
}

void DatabaseUpkeep::leaveForTheNextStart(const QString& why)
{
    Backups::markPending(m_path);
    StartupLog::log(
        QStringLiteral("exit: backup left for the next start (%1); the earlier copy is kept").arg(why));
}

void DatabaseUpkeep::finishAtExit()
{
    if (m_exiting)
        return;
    const QDeadlineTimer budget(m_timing.exitBudget);
    // A copy being checked when the exit comes may still make it within the budget.
    if (m_checkingCopy && m_worker.waitForDone(int(budget.remainingTime()))) {
        const Backups::Outcome outcome = m_copyCheck.result();
        m_checkingCopy = false;
        m_job.reset();
        onCopyChecked(outcome.ok, outcome.text);
    }
    const bool checkCutShort = m_checkingCopy;
    // A copy still in its steps goes on from where it is.
    std::unique_ptr<BackupJob> job = m_checkingCopy ? nullptr : std::move(m_job);
    const bool copying = job != nullptr;
    stopBackgroundWork();
    if (!m_passed || !m_db.isOpen())
        return;
    if (checkCutShort) {
        leaveForTheNextStart(QStringLiteral("no time to finish checking the copy"));
        return;
    }
    if (!copying && changeMark() == m_backedUp && !Backups::due(m_path)) {
        StartupLog::log(QStringLiteral("exit: backup up to date"));
        return;
    }
    // Small files are copied and checked well within the budget: their exit leaves a backup
    // with the last sale in it. A big one is left for the next start.
    try {
        if (!job)
            job = BackupJob::start(m_db);
        if (!job) {
            leaveForTheNextStart(QStringLiteral("another backup is running"));
            return;
        }
        while (!job->copied() && !budget.hasExpired())
            job->step(kExitStepPages);
        if (budget.hasExpired()) {
            leaveForTheNextStart(QStringLiteral("no time to copy and check the file"));
            return;
        }
        const QString path = job->finish([&budget] { return budget.hasExpired(); });
        StartupLog::log(QStringLiteral("exit: backup written ") + path);
    } catch (const Error& e) {
        if (budget.hasExpired())
            leaveForTheNextStart(QStringLiteral("no time to check the copy"));
        else {
            Backups::markPending(m_path);
            StartupLog::log(QStringLiteral("exit: backup FAILED: ") + e.message());
        }
    }
}

} // namespace zolvo
