#include "platform/process_lock.h"

#if !defined(Q_OS_WIN)

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zolvo::platform {

namespace {
int openLockFile(const QByteArray& path)
{
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    // flock needs no write access: a lock file another user's program left read-only still locks.
    if (fd < 0 && errno == EACCES) {
        do {
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        } while (fd < 0 && errno == EINTR);
    }
    return fd;
}

// The same three lines QLockFile writes, so a person (or an older zolvo-db) sees who holds it.
// Best effort: a full disk leaves the file empty, which changes nothing.
void noteHolder(int fd)
{
    const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat locked
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &locked) == 0 && ::stat(path.constData(), &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}
} // namespace

ProcessLock::ProcessLock(QString path) : m_path(std::move(path)) {}

ProcessLock::~ProcessLock()
{
    unlock();
}

ProcessLock::Result ProcessLock::tryLock()
{
    if (isLocked())
        return Result::Acquired;
    m_error.clear();
    const QByteArray path = QFile::encodeName(m_path);
    // A holder removes the file as it lets go: a lock taken on a file that is no longer the one at
    // the path guards nothing, so it is taken again on the new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openLockFile(path);
        if (fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return Result::Unavailable;
        }
        int rc = 0;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::HeldByAnother;
            m_error = QString::fromLocal8Bit(std::strerror(error));
            return Result::Unavailable;
        }
        if (sameFile(fd, path)) {
            m_handle = fd;
            noteHolder(fd);
            return Result::Acquired;
        }
        ::close(fd);
    }
    // Another program keeps making and removing the file faster than we can lock it.
    return Result::HeldByAnother;
}

void ProcessLock::unlock()
{
    if (!isLocked())
        return;
    // Removed while still locked, so whoever waits on the old file looks again (see tryLock).
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(int(m_handle));
    m_handle = kNone;
}

} // namespace zolvo::platform

#endif
