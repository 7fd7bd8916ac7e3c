#include "platform/process_lock.h"

#if defined(Q_OS_WIN)

#include <QCoreApplication>
#include <QSysInfo>
#include <windows.h>

namespace zolvo::platform {

namespace {
QString lastErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message =
        n ? QString::fromWCharArray(text, int(n)).trimmed() : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return message;
}

// The same three lines QLockFile writes, so a person sees who holds it. Best effort: a full disk
// leaves the file empty, which changes nothing.
void noteHolder(HANDLE file)
{
    const QByteArray text = QByteArray::number(qint64(GetCurrentProcessId())) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && SetEndOfFile(file))
        WriteFile(file, text.constData(), DWORD(text.size()), &written, nullptr);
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
    // Shared opening: the lock, not the handle, decides, and Windows drops it with the process.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(m_path.utf16()), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An older program's QLockFile keeps its file open without sharing it for writing.
        if (error == ERROR_SHARING_VIOLATION)
            return Result::HeldByAnother;
        m_error = lastErrorText(error);
        return Result::Unavailable;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                    &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Result::HeldByAnother;
        m_error = lastErrorText(error);
        return Result::Unavailable;
    }
    m_handle = reinterpret_cast<qintptr>(file);
    noteHolder(file);
    return Result::Acquired;
}

void ProcessLock::unlock()
{
    if (!isLocked())
        return;
    // The file stays: another start may have it open already, and only the lock decides.
    OVERLAPPED whole{};
    UnlockFileEx(reinterpret_cast<HANDLE>(m_handle), 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = kNone;
}

} // namespace zolvo::platform

#endif
