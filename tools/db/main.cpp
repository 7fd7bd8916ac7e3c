// zolvo-db: the database's safety tools for the owner or a helper: backup, check, restore, list,
// and moving a shop between its file and a server.
// Exit codes: 0 done, 1 the work failed, 2 bad arguments.
#include "db/backups.h"
#include "db/database_helper.h"
#include "db/pg_database.h"
#include "db/shop_copy.h"
#include "db/wal_identity.h"
#include "platform/process_lock.h"
#include "services/server_setting.h"
#include "utils/errors.h"
#include "utils/program_info.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

using namespace zolvo;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Sections as in a manual page: the build turns this text into zolvo-db(1).
const ProgramInfo kInfo = {
    "zolvo-db",
    R"(NAME
    zolvo-db - back up, check, list and restore Zolvo Lite's database

SYNOPSIS
    zolvo-db backup
    zolvo-db check
    zolvo-db list
    zolvo-db restore FILE
    zolvo-db copy --to ADDRESS | --from ADDRESS
    zolvo-db --help | --version

DESCRIPTION
    Works on the data folder of Zolvo Lite for the same user, for the owner or a helper. When the
    data folder's server.ini names a PostgreSQL server (the counter uses it), backup runs pg_dump
    on that server and check checks that its database opens.

COMMANDS
    backup
        Write today's backup (backups/zolvo-YYYYMMDD.db in the data folder) through SQLite's
        online backup, check it, and keep the 7 most recently written and one a week for the 4
        weeks before, within half of the disk's room. A copy that would not fit on the disk is
        not written (and said). Waits while another backup runs.
    check
        Open the database as the program does (log check, schema, full integrity check,
        foreign keys) and say how many orders it holds.
    list
        The backups, newest first, with size and time.
    restore FILE
        Only while Zolvo Lite is closed: check FILE, move zolvo.db and its -wal/-shm aside as
        *.before-restore-YYYYMMDD-HHMMSS (never deleted), and copy FILE in its place.
    copy --to ADDRESS
        Only while Zolvo Lite is closed: copy this data folder's zolvo.db into an empty server
        database (ADDRESS is postgresql://USER@HOST:PORT/DBNAME) in one transaction, then compare
        every table's rows and number sums on both sides; any difference copies nothing.
    copy --from ADDRESS
        The same the other way: a server database into this data folder's zolvo.db, which must be
        missing or hold no data.

ENVIRONMENT
    APPDATA, XDG_DATA_HOME
        The data folder is $APPDATA/ZolvoOffline when APPDATA is set, else
        $XDG_DATA_HOME/ZolvoOffline, by default ~/.local/share/ZolvoOffline.
    ZOLVO_SERVER_PASSWORD
        The server's password for copy (and for a counter whose kept password cannot be opened);
        never on the command line.

EXIT STATUS
    0
        Done.
    1
        The work failed; the message says why.
    2
        Bad arguments.

SEE ALSO
    zolvo-lite(1), zolvo-printer(1)
)",
};

// Line breaks become spaces, so an error stays one line on stderr. The code is handed back so that
// a caller can report and return in one statement.
int fail(int code, const QString& message)
{
    QByteArray line = message.toUtf8().replace('\n', ' ');
    std::fprintf(stderr, "zolvo-db: %s\n", line.constData());
    return code;
}

// Results go to stdout and errors to stderr, so a script can read them apart.
void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
}

int check(const QString& dbPath)
{
    // openAt creates a database where there is none, so without this test a missing shop file
    // would be replaced by an empty one and reported as ok.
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

// Empty once the data folder's program lock is ours (held until the tool ends); else why not.
// Only a live Zolvo Lite holds it: a lock file a crashed one left behind does not count.
QString lockRefusal(platform::ProcessLock& lock, const QString& whenRunning)
{
    // A lock that cannot be tried is treated as a refusal as well, with its own text, because a
    // running program cannot be ruled out.
    switch (lock.tryLock()) {
    case platform::ProcessLock::Result::Acquired:
        return {};
    case platform::ProcessLock::Result::HeldByAnother:
        return whenRunning;
    case platform::ProcessLock::Result::Unavailable:
        break;
    }
    return QStringLiteral("cannot lock %1 (%2), so it is not known whether Zolvo Lite is running.")
        .arg(lock.path(), lock.errorString());
}

// Reads the variable once and removes it, so child processes such as pg_dump do not inherit it; a
// second call returns an empty string.
QString serverPassword()
{
    QString password = qEnvironmentVariable(ServerSetting::kPasswordVariable);
    qunsetenv(ServerSetting::kPasswordVariable);
    return password;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file, then the command line's two words in order
int copy(const QString& dbPath, const QString& direction, const QString& typed)
{
    ServerSetting server;
    // parse fills server and returns an error text, empty on success. A bad address is a mistake
    // on the command line, hence exit code 2 and not 1.
    if (const QString error = ServerSetting::parse(typed, server); !error.isEmpty())
        return fail(kUsage, QStringLiteral("not a server address: ") + typed);
    // A password typed within the address wins, and the variable is then left alone.
    if (server.password.isEmpty())
        server.password = serverPassword();
    // The program must not write the file while its rows move.
    platform::ProcessLock lock(Backups::programLockPath(dbPath));
    // lock is a local of this function, so it stays held until the copy has ended and its results
    // are printed.
    if (const QString refused = lockRefusal(lock, QStringLiteral("Zolvo Lite is running; close it first."));
        !refused.isEmpty())
        return fail(kFailed, refused + QStringLiteral(" Nothing was copied."));
    // main has let only --to and --from through, so anything else here means --from.
    const bool toServer = direction == u"--to";
    // Only a copy to the server needs the file to exist; the other way openAt makes it.
    if (toServer && !QFileInfo::exists(dbPath))
        return fail(kFailed, QStringLiteral("no database at %1").arg(dbPath));
    // The file is opened and fully checked before the server is contacted, so a damaged file stops
    // the copy before any row moves. Errors from here on reach main as exceptions.
    auto file = DatabaseHelper::openAt(dbPath, DatabaseHelper::IntegrityCheck::Now);
    auto remote = DatabaseHelper::openServer(server.address, server.password);
    const ShopCopy::Result copied =
        toServer ? ShopCopy::copy(*file, *remote) : ShopCopy::copy(*remote, *file);
    // The words "same on both sides" are printed without a test here: they rely on copy()
    // returning only when its comparison matched. The name is padded to 16 characters, so "orders"
    // gets ten spaces before the colon.
    for (const ShopCopy::TableCheck& check : copied.tables)
        say(QStringLiteral("%1: %2 rows, sum %3 — same on both sides")
                .arg(check.table, -16)
                .arg(check.rows)
                .arg(check.total, 0, 'f', 2));
    if (copied.pictures.stored > 0)
        say(QStringLiteral("pictures: %1 rows now show a picture stored on the server")
                .arg(copied.pictures.stored));
    for (const QString& missing : copied.pictures.missing)
        say(QStringLiteral("picture not found on this computer, its rows keep the path: ") + missing);
    say(toServer ? QStringLiteral("copied %1 to %2").arg(dbPath, server.address)
                 : QStringLiteral("copied %1 to %2").arg(server.address, dbPath));
    return kOk;
}

// Looks for pg_dump first, so that without it no folder or file is touched; then dumps, puts the
// result in place and thins out older dumps.
int serverBackup(const QString& dbPath, const ServerSetting& server)
{
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        return fail(kFailed, QStringLiteral("this counter uses the server %1 and pg_dump is not installed "
                                            "(Debian: apt-get install postgresql-client; Windows: the "
                                            "PostgreSQL bin folder on PATH); no backup was written")
                                 .arg(server.address));
    const QString folder = Backups::folder(dbPath);
    QDir().mkpath(folder);
    // The name holds only the day: on 5 March 2025 it is zolvo-server-20250305.dump, and a second
    // backup that day replaces the first.
    const QString target =
        QDir(folder).filePath(QStringLiteral("zolvo-server-%1.dump")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    // Written beside its name and put in place whole: a dump cut short by a full disk never
    // stands among the good ones, and takes no room afterwards.
    const QString part = target + QStringLiteral(".part");
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // libpq, which pg_dump uses, reads PGPASSWORD. Passing it this way keeps it out of the
    // argument list, which other users of the computer may be able to see. Without a password
    // libpq looks in its own places, such as a password file.
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password);
    dump.setProcessEnvironment(env);
    dump.start(pgDump, {QStringLiteral("--format=custom"), QStringLiteral("--file=") + part,
                        QStringLiteral("--dbname=") + server.address});
    // -1 waits without a limit, where the default would give up after 30 seconds of a long dump.
    // The three tests cover a program that did not start, one that crashed and one that reported
    // an error.
    if (!dump.waitForFinished(-1) || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(part);
        return fail(kFailed,
                    QStringLiteral("pg_dump failed: ") + QString::fromUtf8(dump.readAllStandardError()));
    }
    // QFile::rename does not overwrite, so an earlier dump of today has to go first. That happens
    // only now that the new one is complete.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return fail(kFailed, QStringLiteral("cannot put the dump in place at ") + target);
    }
    // The backslashes only escape the question marks: the pattern has eight of them, one for each
    // digit of the date. Neither .part files nor the zolvo-YYYYMMDD.db backups match it.
    Backups::keepBounded(dbPath, target, QStringLiteral("zolvo-server-\?\?\?\?\?\?\?\?.dump"));
    say(QStringLiteral("server backup written with pg_dump: ") + target);
    return kOk;
}

// Opening proves that the server answers and accepts the password; the count proves that orders
// can be read. Any failure arrives in main as an exception.
int checkServer(const ServerSetting& server)
{
    auto db = DatabaseHelper::openServer(server.address, server.password);
    say(QStringLiteral("ok: %1 (%2 orders)")
            .arg(server.address)
            .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong()));
    return kOk;
}

int restore(const QString& dbPath, const QString& source)
{
    // The running program holds this lock for its whole life.
    platform::ProcessLock lock(Backups::programLockPath(dbPath));
    if (const QString refused = lockRefusal(
            lock, QStringLiteral("Zolvo Lite is running (or another restore is); close it first."));
        !refused.isEmpty())
        return fail(kFailed, refused + QStringLiteral(" Nothing was changed."));
    // Returns the name under which the old file was put aside, empty when there is none to report.
    const QString moved = Backups::restore(dbPath, source);
    say(QStringLiteral("restored %1 to %2").arg(source, dbPath));
    if (!moved.isEmpty())
        say(QStringLiteral("the previous file was kept as %1").arg(moved));
    return kOk;
}

int list(const QString& dbPath)
{
    const QStringList backups = Backups::list(dbPath);
    // Having no backups is an answer and not a failure: the loop below has nothing to do and the
    // exit code is still 0.
    if (backups.isEmpty())
        say(QStringLiteral("no backups in %1").arg(Backups::folder(dbPath)));
    // The C locale prints sizes the same way whatever language the computer is set to.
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
    // Runs before the application object exists; a value means the option has been dealt with and
    // is the exit code.
    if (const std::optional<int> answered = answerInfoOption(argc, argv, kInfo))
        return *answered;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return fail(kUsage, QStringLiteral("no command given; try zolvo-db help"));
    const QString command = args.takeFirst();
    if (command == u"help" || command == u"--help" || command == u"-h") {
        std::fputs(kInfo.helpText, stdout);
        return kOk;
    }
    // restore takes FILE, copy a direction and an address, the others nothing. An unknown command
    // gets 0 here too, but is turned away before the number is used.
    const qsizetype wanted = command == u"restore" ? 1 : command == u"copy" ? 2 : 0;
    if (command != u"backup" && command != u"check" && command != u"restore" && command != u"list" &&
        command != u"copy")
        return fail(kUsage, QStringLiteral("unknown command \"%1\"; try zolvo-db help").arg(command));
    // This must come before args.first() below, which may not be called on an empty list: "copy"
    // alone stops here with 0 arguments instead of 2.
    if (args.size() != wanted)
        return fail(kUsage, QStringLiteral("%1 takes %2 argument(s)").arg(command).arg(wanted));
    if (command == u"copy" && args.first() != u"--to" && args.first() != u"--from")
        return fail(kUsage, QStringLiteral("copy takes --to ADDRESS or --from ADDRESS"));
    // The functions above return a code for the failures they find themselves and let the rest
    // fly; caught here, those become one line on stderr and exit code 1.
    try {
        const QString dbPath = DatabaseHelper::defaultDbPath();
        // Comes before the settings are loaded: the server to copy to or from is the one typed,
        // not the one in server.ini.
        if (command == u"copy")
            return copy(dbPath, args.at(0), args.at(1));
        ServerSetting server = ServerSetting::load(QFileInfo(dbPath).absolutePath());
        // The variable is read only when a server is set and its settings gave no password.
        if (server.onServer() && server.password.isEmpty())
            server.password = serverPassword();
        // Only backup and check have a server form. list and restore work on the data folder's
        // files even when a server is set.
        if (server.onServer() && command == u"backup")
            return serverBackup(dbPath, server);
        if (server.onServer() && command == u"check")
            return checkServer(server);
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
        // The name was checked above, so the only command left is list.
        return list(dbPath);
    } catch (const Error& e) {
        return fail(kFailed, e.message());
    } catch (const std::exception& e) {
        return fail(kFailed, QString::fromUtf8(e.what()));
    }
}
