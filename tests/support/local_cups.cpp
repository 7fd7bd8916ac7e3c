/*
 * Runs a throwaway cupsd for tests. start() writes two configuration files into the temporary
 * folder, launches the scheduler and points CUPS_SERVER at its loopback port, which is how the
 * lpadmin run by addRawQueue() finds it. Queues can therefore be added only after start() has
 * returned true. The destructor stops the process and then puts the environment variable back.
 */
#include "local_cups.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace zolvo::testing {

namespace {
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");

// Port 0 lets the system choose; the probe closes on return, which leaves the port for cupsd to
// bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Empty text counts as failure, because zero bytes written is not above 0.
bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}
} // namespace

LocalCups::~LocalCups()
{
    // The scheduler should have ended before the members go, since m_root then removes the folder
    // it writes to. It gets 5 seconds to end by itself and is killed otherwise.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
    if (!m_serverSet)
        return;
    // An unset variable and an empty one both read as an empty m_oldServer; m_hadServer tells them
    // apart.
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_oldServer);
    else
        qunsetenv("CUPS_SERVER");
}

// The environment is changed only once cupsd has been spawned, so the earlier failures leave
// nothing to restore. whyNot must not be null, as each failure writes to it.
bool LocalCups::start(QString* whyNot)
{
    if (!QFile::exists(kCupsd) || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
        *whyNot = QStringLiteral("cupsd or lpadmin is not installed");
        return false;
    }
    // The scheduler's helpers run as the unprivileged "lp" user and must reach the folder.
    QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther);
    for (const char* folder : {"spool", "cache", "state", "log", "tmp"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    const quint16 port = freePort();
    writeFile(path(QStringLiteral("cupsd.conf")),
              QStringLiteral("Listen 127.0.0.1:%1\nLogLevel info\nBrowsing Off\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(port));
    writeFile(path(QStringLiteral("cups-files.conf")),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "Sandboxing relaxed\nFileDevice No\n")
                  .arg(m_root.path()));

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so m_cupsd tracks the scheduler itself; a detached
    // daemon would escape state() and terminate().
    m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(5000)) {
        *whyNot = QStringLiteral("cupsd cannot start here: %1").arg(m_cupsd.errorString());
        return false;
    }
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_oldServer = qgetenv("CUPS_SERVER");
    m_serverSet = true;
    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(port).toUtf8());
    // The wait also ends when cupsd exits, so a failed start does not cost the full 10 seconds;
    // hence the state is checked again below.
    const bool up = QTest::qWaitFor(
        [&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200) || m_cupsd.state() == QProcess::NotRunning;
        },
        10000);
    if (!up || m_cupsd.state() == QProcess::NotRunning) {
        *whyNot = QStringLiteral("cupsd did not come up in a private folder (it may need root here): %1 %2")
                      .arg(QString::fromUtf8(m_cupsd.readAll()), errorLog());
        return false;
    }
    return true;
}

bool LocalCups::addRawQueue(const QString& name, quint16 port, QString* output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("socket://127.0.0.1:%1").arg(port), QStringLiteral("-m"),
                QStringLiteral("raw")});
    // A tool that never started or ran past 15 seconds fails here before its exit code is looked
    // at.
    const bool ok =
        tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(tool.readAll());
    return ok;
}

QString LocalCups::errorLog() const
{
    QFile file(path(QStringLiteral("log/error_log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace zolvo::testing
