// zolvo-db: the database's safety tools for the owner or a helper: backup, check, restore, list.
// Exit codes: 0 done, 1 the work failed, 2 bad arguments.
#include "db/backups.h"
#include "db/database_helper.h"
#include "db/wal_identity.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <cstdio>

using namespace zolvo;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: zolvo-db COMMAND\n"
    "  zolvo-db backup         write today's backup (backups/zolvo-YYYYMMDD.db), check it, keep the last 30\n"
    "  zolvo-db check          open the database as the program does and run the full integrity check\n"
    "  zolvo-db restore FILE   put FILE in place of zolvo.db (only while Zolvo Lite is closed); the\n"
    "                          current zolvo.db and its -wal/-shm are moved aside, never deleted\n"
    "  zolvo-db list           the backups, newest first\n"
    "The data folder is the program's: APPDATA/ZolvoOffline, else $XDG_DATA_HOME/ZolvoOffline.\n"
    "Exit codes: 0 done, 1 the work failed, 2 bad arguments.\n";

int fail(int code, const QString& message)
{
    QByteArray line = message.toUtf8().replace('\n', ' ');
    std::fprintf(stderr, "zolvo-db: %s\n", line.constData());
    return code;
}

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
}

int check(const QString& dbPath)
{
    if (!QFileInfo::exists(dbPath))
        return fail(kFailed, QStringLiteral("no database at %1").arg(dbPath));
    auto db = DatabaseHelper::openAt(dbPath, DatabaseHelper::IntegrityCheck::Now);
    const qsizetype fkProblems = db->query(QStringLiteral("PRAGMA foreign_key_check")).size();
    if (fkProblems > 0)
        return fail(
            kFailed,
            QStringLiteral("%1 rows point at rows that do not exist (foreign_key_check)").arg(fkProblems));
    say(QStringLiteral("ok: %1 (%2 orders)")
            .arg(dbPath)
            .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong()));
    return kOk;
}

int restore(const QString& dbPath, const QString& source)
{
    // The running program holds this lock for its whole life.
    QLockFile lock(Backups::programLockPath(dbPath));
    if (!lock.tryLock(0))
        return fail(kFailed,
                    QStringLiteral("Zolvo Lite is running (or another restore is); close it first. Nothing "
                                   "was changed."));
    const QString moved = Backups::restore(dbPath, source);
    say(QStringLiteral("restored %1 to %2").arg(source, dbPath));
    if (!moved.isEmpty())
        say(QStringLiteral("the previous file was kept as %1").arg(moved));
    return kOk;
}

int list(const QString& dbPath)
{
    const QStringList backups = Backups::list(dbPath);
    if (backups.isEmpty())
        say(QStringLiteral("no backups in %1").arg(Backups::folder(dbPath)));
    const QLocale c = QLocale::c();
    for (const QString& path : backups) {
        const QFileInfo info(path);
        say(QStringLiteral("%1  %2 bytes  %3")
                .arg(path, c.toString(info.size()), info.lastModified().toString(Qt::ISODate)));
    }
    return kOk;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return fail(kUsage, QStringLiteral("no command given; try zolvo-db help"));
    const QString command = args.takeFirst();
    if (command == u"help" || command == u"--help" || command == u"-h") {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    const qsizetype wanted = command == u"restore" ? 1 : 0;
    if (command != u"backup" && command != u"check" && command != u"restore" && command != u"list")
        return fail(kUsage, QStringLiteral("unknown command \"%1\"; try zolvo-db help").arg(command));
    if (args.size() != wanted)
        return fail(kUsage, QStringLiteral("%1 takes %2 argument(s)").arg(command).arg(wanted));
    try {
        const QString dbPath = DatabaseHelper::defaultDbPath();
        if (command == u"backup") {
            // A log that does not belong must not end up in a backup either.
            WalIdentity::checkBeforeOpen(dbPath);
            say(QStringLiteral("backup written and checked: ") + Backups::backupNow(dbPath));
            return kOk;
        }
        if (command == u"check")
            return check(dbPath);
        if (command == u"restore")
            return restore(dbPath, args.first());
        return list(dbPath);
    } catch (const Error& e) {
        return fail(kFailed, e.message());
    } catch (const std::exception& e) {
        return fail(kFailed, QString::fromUtf8(e.what()));
    }
}
