// Holds the data folder's program lock (APPDATA names the folder) as a running Zolvo Lite does,
// says "locked" and waits to be killed: a live holder for a test, or, once killed, a crashed
// program's leftover.
//   lock_holder            the lock the program takes
//   lock_holder qlockfile  the QLockFile earlier versions took (a lock file with their process id)
// Prints "held" and ends with 3 when a live program holds the lock already.
#include "db/backups.h"
#include "db/database_helper.h"
#include "platform/process_lock.h"

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>
#include <unistd.h>

using namespace zolvo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = Backups::programLockPath(DatabaseHelper::defaultDbPath());
    const bool older = argc > 1 && qstrcmp(argv[1], "qlockfile") == 0;
    platform::ProcessLock lock(path);
    QLockFile olderLock(path);
    const bool locked =
        older ? olderLock.tryLock(0) : lock.tryLock() == platform::ProcessLock::Result::Acquired;
    std::puts(locked ? "locked" : "held");
    std::fflush(stdout);
    if (!locked)
        return 3;
    for (;;)
        ::pause();
}
