#include "utils/durable_file.h"

#include <QDir>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <QSaveFile>
#else
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zolvo {

#if defined(Q_OS_WIN)

QString DurableFile::write(const QString& path, const QByteArray& bytes)
{
    // QSaveFile flushes to the disk before its rename; what it may miss is a failed last write,
    // so its error state and the size that reached the disk are checked as well.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (QFileInfo(path).size() != bytes.size())
        return QStringLiteral("the file on disk is not whole (disk full?)");
    return {};
}

#else

namespace {
QString systemError(const char* what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}
} // namespace

QString DurableFile::write(const QString& requested, const QByteArray& bytes)
{
    // A link is followed, as an editor would; a device or a pipe is never replaced by a file.
    const QFileInfo link(requested);
    const QString path = link.isSymLink() ? link.symLinkTarget() : requested;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(requested);
    // Unique per writer: two writers never share (and never remove) each other's temporary file.
    const QString temp = info.dir().filePath(QStringLiteral(".%1.tmp-%2-%3")
                                                 .arg(info.fileName())
                                                 .arg(::getpid())
                                                 .arg(QRandomGenerator::global()->generate64(), 0, 36));
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return systemError("cannot create a file", errno);
    const auto fail = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(tempName.constData());
        return systemError(what, error);
    };
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write", n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return fail("cannot sync", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return systemError("cannot close", error);
    }
    if (::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return systemError("cannot rename", error);
    }
    // The rename itself survives a power cut only once the folder is synced.
    if (const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

#endif

} // namespace zolvo
