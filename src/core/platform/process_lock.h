#pragma once

#include <QString>

namespace zolvo::platform {

/// A lock on a file that only a live process can hold: the operating system drops it the moment
/// its holder ends, however it ends (closed, crashed, killed, the power gone), so nothing a dead
/// program left behind ever counts as held. What the file holds (the holder's process id, when
/// the disk has room for it) is for people only and never decides: an empty or garbled file, as a
/// full disk or a crash leaves, is taken over like any other. flock() on Linux and the Unix-likes,
/// LockFileEx() on Windows.
class ProcessLock
{
public:
    enum class Result
    {
        Acquired,      ///< ours until unlock() or the end of the process
        HeldByAnother, ///< a live process holds it
        Unavailable,   ///< the file cannot be opened or locked at all (see errorString())
    };

    explicit ProcessLock(QString path);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    /// Never waits. Acquired again when already ours.
    Result tryLock();
    /// Lets go (on Linux the file goes too; a later holder makes a new one).
    void unlock();
    bool isLocked() const { return m_handle != kNone; }
    /// Why the last tryLock() found the file unavailable.
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    static constexpr qintptr kNone = -1;

    QString m_path;
    qintptr m_handle = kNone;
    QString m_error;
};

} // namespace zolvo::platform
