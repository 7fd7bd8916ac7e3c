#pragma once

#include "services/screen_texts.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

namespace zolvo {

/// Locks an owner's session after a while without input: the login shows over the back office,
/// which stays built underneath with whatever was typed. The same owner's password takes the lock
/// away; another person's sign-in replaces the session. Input is any mouse, key, wheel or touch
/// event anywhere in the program (an application-wide event filter).
class IdleLockViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(QString lockedUsername READ lockedUsername NOTIFY lockedChanged)
    Q_PROPERTY(QString unlockError READ unlockError NOTIFY unlockErrorChanged)
    Q_PROPERTY(bool unlocking READ unlocking NOTIFY unlockingChanged)
    /// How long without input before the lock, in milliseconds; tests set a short one. Unset
    /// (0), the minutes of the preference apply.
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged)
    /// The preference's minutes, for the settings page; stored at once.
    Q_PROPERTY(int minutesSetting READ minutes WRITE storeMinutes NOTIFY minutesSettingChanged)

public:
    /// The preference: minutes without input before an owner's session locks; 0 switches it off.
    static inline const QString kMinutesKey = QStringLiteral("owner_idle_lock_minutes");
    static constexpr int kDefaultMinutes = 15;
    enum Limits
    {
        MaxMinutes = 24 * 60,
    };
    Q_ENUM(Limits)

    explicit IdleLockViewModel(QObject* parent = nullptr);
    ~IdleLockViewModel() override;

    bool locked() const { return m_locked; }
    QString lockedUsername() const { return m_lockedUsername; }
    /// The core's Lao sentence in the screens' language.
    QString unlockError() const { return ScreenTexts::translated(m_unlockError); }
    bool unlocking() const { return m_unlocking; }
    int intervalMs() const { return m_intervalOverrideMs; }
    void setIntervalMs(int ms);

    /// The preference's minutes (default 15), clamped to 0 … one day.
    static int minutes();
    static void setMinutes(int minutes);
    void storeMinutes(int minutes);

    /// Checks the name and password: the locked owner's own take the lock away; another active
    /// user's sign that user in instead. A wrong pair says so and keeps everything as it is.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
    Q_INVOKABLE void unlock(const QString& username, const QString& password);

Q_SIGNALS:
    void lockedChanged();
    void unlockErrorChanged();
    void unlockingChanged();
    void intervalMsChanged();
    void minutesSettingChanged();
    /// Another person signed in over the lock: what was opened over the gate goes.
    void sessionReplaced();

protected:
    void contextReady() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
    QCoro::Task<> unlockAsync(QString username, QString password);
    /// Starts or stops the countdown for whoever is signed in now.
    void follow();
    void restart();
    void lock();
    void setLocked(bool value);
    void setUnlockError(const QString& text);
    void setUnlocking(bool value);
    int effectiveIntervalMs() const;

    QTimer m_timer;
    bool m_locked = false;
    qint64 m_lockedUserId = 0;
    QString m_lockedUsername;
    QString m_unlockError;
    bool m_unlocking = false;
    int m_intervalOverrideMs = 0;
};

} // namespace zolvo
