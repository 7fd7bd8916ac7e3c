/*
 * Locks the owner's session after a stretch without input and lifts the lock on the right
 * password. An application-wide event filter restarts a single-shot timer on input, and lock()
 * runs when it expires. follow() is the central decision: it runs on session changes, on a new
 * interval and after unlocking, and either stops the countdown or starts it again. Unlocking
 * checks the password against the database first and goes through the sign-in service only when a
 * different user takes over.
 */
#include "viewmodels/idle_lock_view_model.h"

#include "app_context.h"
#include "db/password_hasher.h"
#include "models/codes.h"
#include "services/auth_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>

namespace zolvo {

Q_LOGGING_CATEGORY(lcIdleLock, "zolvo.idlelock")

namespace {
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleLockViewModel::IdleLockViewModel(QObject* parent) : ViewModel(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IdleLockViewModel::lock);
}

IdleLockViewModel::~IdleLockViewModel()
{
    // The application object may already be gone at shutdown, in which case there is no filter to
    // remove.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void IdleLockViewModel::contextReady()
{
    // A filter on the application object sees the events of every object in the main thread, so
    // input counts whichever window or item gets it.
    QCoreApplication::instance()->installEventFilter(this);
    connect(&app().auth(), &AuthService::changed, this, &IdleLockViewModel::follow);
    // Called once by hand, because a user may have signed in before the signal was connected.
    follow();
}

// A stored value that is not a number gives the default; others are clamped to 0 through
// MaxMinutes. Zero turns the lock off, since restart() starts no timer for it.
int IdleLockViewModel::minutes()
{
    const QSettings store;
    bool ok = false;
    const int stored = store.value(kMinutesKey, kDefaultMinutes).toInt(&ok);
    return ok ? std::clamp(stored, 0, int(MaxMinutes)) : kDefaultMinutes;
}

void IdleLockViewModel::setMinutes(int minutes)
{
    QSettings store;
    store.setValue(kMinutesKey, std::clamp(minutes, 0, int(MaxMinutes)));
}

void IdleLockViewModel::storeMinutes(int minutes)
{
    if (minutes == IdleLockViewModel::minutes())
        return;
    setMinutes(minutes);
    Q_EMIT minutesSettingChanged();
}

void IdleLockViewModel::setIntervalMs(int ms)
{
    if (m_intervalOverrideMs == ms)
        return;
    m_intervalOverrideMs = std::max(0, ms);
    Q_EMIT intervalMsChanged();
    follow();
}

int IdleLockViewModel::effectiveIntervalMs() const
{
    // A positive override in milliseconds wins over the stored minutes; 0 hands back to them,
    // where 1 minute gives 60000.
    return m_intervalOverrideMs > 0 ? m_intervalOverrideMs : minutes() * 60 * 1000;
}

bool IdleLockViewModel::eventFilter(QObject* watched, QEvent* event)
{
    // Input is only counted while the countdown runs: typing into the lock itself changes nothing.
    if (m_timer.isActive() && isInput(event->type()))
        m_timer.start();
    return QObject::eventFilter(watched, event);
}

void IdleLockViewModel::follow()
{
    const AuthService& auth = app().auth();
    const bool owner = auth.signedIn() && auth.role() == role::kOwner;
    // The lock survives a change signal as long as the same user is still signed in; only a
    // sign-out or another user id lifts it.
    if (m_locked && (!auth.signedIn() || auth.userId() != m_lockedUserId)) {
        // Signed out, or someone else signed in: the lock has done its work.
        const bool replaced = auth.signedIn();
        // setLocked(false) calls follow() again before returning. That inner call finds m_locked
        // false and skips this branch, so the nesting ends there.
        setLocked(false);
        if (replaced)
            Q_EMIT sessionReplaced();
    }
    // Only an owner's unlocked session is timed; other roles, no session and a lock already shown
    // all stop the countdown.
    if (!owner || m_locked) {
        m_timer.stop();
        return;
    }
    restart();
}

void IdleLockViewModel::restart()
{
    const int ms = effectiveIntervalMs();
    if (ms <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(ms);
}

void IdleLockViewModel::lock()
{
    const AuthService& auth = app().auth();
    if (!auth.signedIn() || auth.role() != role::kOwner)
        return;
    // The preference may have changed since the countdown started.
    if (effectiveIntervalMs() <= 0)
        return;
    qCInfo(lcIdleLock).noquote() << "[IdleLock] no input for a while; the owner's session is locked";
    // The user is recorded before the lock is set, so handlers of lockedChanged can already read
    // who is locked out, and follow() has an id to compare with.
    m_lockedUserId = auth.userId();
    m_lockedUsername = auth.username();
    setUnlockError({});
    setLocked(true);
}

void IdleLockViewModel::setLocked(bool value)
{
    if (m_locked == value)
        return;
    m_locked = value;
    if (!value) {
        // Cleared before the signal, so no handler sees the old user on an open session.
        m_lockedUserId = 0;
        m_lockedUsername.clear();
    }
    Q_EMIT lockedChanged();
    // The timer is single-shot and has run out by now, so lifting the lock must start a fresh
    // countdown.
    if (!value)
        follow();
}

void IdleLockViewModel::setUnlockError(const QString& text)
{
    if (m_unlockError == text)
        return;
    m_unlockError = text;
    Q_EMIT unlockErrorChanged();
}

void IdleLockViewModel::setUnlocking(bool value)
{
    if (m_unlocking == value)
        return;
    m_unlocking = value;
    Q_EMIT unlockingChanged();
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
void IdleLockViewModel::unlock(const QString& username, const QString& password)
{
    runDetached(unlockAsync(username, password), QStringLiteral("IdleLockViewModel.unlock"));
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
QCoro::Task<> IdleLockViewModel::unlockAsync(QString username, QString password)
{
    // A second attempt during a running check is dropped, as is one made when nothing is locked.
    if (m_unlocking || !m_locked || !hasContext())
        co_return;
    const QString name = username.trimmed();
    // The name is trimmed but the password is compared exactly as typed.
    if (name.isEmpty() || password.isEmpty()) {
        setUnlockError(AuthService::kInvalidCredentialsMessage);
        co_return;
    }
    AppContext& app = this->app();
    BusyScope busy(this, [this](bool on) { setUnlocking(on); });
    // Checked here first: a failed sign-in through the sign-in service would sign the owner
    // out, and the back office with its unsaved work would go with it.
    std::optional<Row> row;
    try {
        row = app.database().queryOne(
            QStringLiteral(
                "SELECT id, password_hash FROM users WHERE username = ? AND is_active = 1 LIMIT 1"),
            {name});
    } catch (const Error& e) {
        qCWarning(lcIdleLock).noquote() << "[IdleLock] " + e.message();
        setUnlockError(AuthService::kDatabaseErrorMessage);
        co_return;
    }
    const QString stored = row ? row->value(QStringLiteral("password_hash")).toString() : QString();
    // PBKDF2 takes a moment: off the UI thread, like the sign-in itself.
    const bool matches = row && co_await PasswordHasher::verifyOffThread(password, stored);
    // The view model may have gone away while the hash was computed; nothing of it may be used
    // before this check.
    if (!busy.alive())
        co_return;
    if (!matches) {
        setUnlockError(AuthService::kInvalidCredentialsMessage);
        co_return;
    }
    setUnlockError({});
    // A match implies that a row was found, so reading it is valid. The same user gets the session
    // back untouched, without a new sign-in.
    if (row->value(QStringLiteral("id")).toLongLong() == m_lockedUserId) {
        setLocked(false);
        co_return;
    }
    // Someone else: their own session, through the sign-in service; follow() lifts the lock.
    const bool signedIn = co_await app.auth().login(name, password);
    // Only a failure needs handling here.
    if (busy.alive() && !signedIn)
        setUnlockError(app.auth().errorMessage());
}

} // namespace zolvo
