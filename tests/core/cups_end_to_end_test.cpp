// The CUPS road against a real scheduler: the test starts its own cupsd on a loopback port with a
// private configuration, adds a raw queue whose device is a fake printer on 127.0.0.1, and checks
// that what the printer receives is exactly what the job sent.

#include "platform/cups_spooler.h"
#include "print_test_helpers.h"
#include "printing/raw_spool_job.h"
#include "test_env.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kQueue = QStringLiteral("Zolvo_Raw_Test");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class CupsEndToEndTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QProcess m_cupsd;
    std::shared_ptr<const platform::Spooler> m_spooler;
    quint16 m_port = 0;
    QByteArray m_oldServer;
    bool m_hadServer = false;
    std::unique_ptr<FakeNetworkPrinter> m_printer;
    std::unique_ptr<TempDataFolder> m_data;

    QString path(const QString& name) const { return m_root.filePath(name); }

    bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, arguments);
        const bool ok =
            tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        if (output)
            *output = QString::fromUtf8(tool.readAll());
        return ok;
    }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(kCupsd) || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            QSKIP("cupsd or lpadmin is not installed");

        // The scheduler's helpers run as the unprivileged "lp" user and must reach the folder.
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
        for (const char* folder : {"spool", "cache", "state", "log", "tmp"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
        m_port = freePort();
        QVERIFY(writeFile(path("cupsd.conf"), QStringLiteral("Listen 127.0.0.1:%1\n"
                                                             "LogLevel info\n"
                                                             "Browsing Off\n"
                                                             "DefaultAuthType None\n"
                                                             "<Location />\n  Order allow,deny\n"
                                                             "  Allow from 127.0.0.1\n</Location>\n"
                                                             "<Location /admin>\n  Order allow,deny\n"
                                                             "  Allow from 127.0.0.1\n</Location>\n"
                                                             "<Policy default>\n  <Limit All>\n"
                                                             "    Order deny,allow\n  </Limit>\n</Policy>\n")
                                                  .arg(m_port)));
        QVERIFY(writeFile(path("cups-files.conf"),
                          QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                         "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                         "Sandboxing relaxed\nFileDevice No\n")
                              .arg(m_root.path())));

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(kCupsd, {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
        if (!m_cupsd.waitForStarted(5000))
            QSKIP(qPrintable(QStringLiteral("cupsd cannot start here: %1").arg(m_cupsd.errorString())));

        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_oldServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(m_port).toUtf8());
        const bool up = QTest::qWaitFor(
            [&] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                return socket.waitForConnected(200) || m_cupsd.state() == QProcess::NotRunning;
            },
            10000);
        if (!up || m_cupsd.state() == QProcess::NotRunning)
            QSKIP(qPrintable(
                QStringLiteral("cupsd did not come up in a private folder (it may need root here): %1 %2")
                    .arg(QString::fromUtf8(m_cupsd.readAll()), readFile(path("log/error_log")))));

        m_printer = std::make_unique<FakeNetworkPrinter>();
        QString output;
        QVERIFY2(runTool(QStringLiteral("lpadmin"),
                         {"-p", kQueue, "-E", "-v",
                          QStringLiteral("socket://127.0.0.1:%1").arg(m_printer->port()), "-m", "raw"},
                         &output),
                 qPrintable(output));
        m_spooler = std::make_shared<platform::CupsSpooler>();
    }

    void cleanupTestCase()
    {
        m_spooler.reset();
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
        if (m_hadServer)
            qputenv("CUPS_SERVER", m_oldServer);
        else
            qunsetenv("CUPS_SERVER");
    }

    void init() { m_data = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_data.reset(); }

    void installedPrintersComeFromCups()
    {
        const QStringList names = QCoro::waitFor(m_spooler->installedPrinters());
        QVERIFY2(names.contains(kQueue), qPrintable(names.join(", ")));
    }

    // Every byte value, in a stream bigger than one socket buffer, arrives unchanged.
    void rawJobArrivesByteForByte()
    {
        QByteArray bytes(300 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(11);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        bytes.prepend(QByteArray("\x1B\x40\x00\x0D\x0A\x1A\x04\xFF", 8));

        bool spooled = false;
        const Settled settled = settle(sendRawBytes(m_spooler, kQueue, bytes), &spooled);
        QVERIFY2(!settled.failed(), qPrintable(settled.message));
        QVERIFY(spooled);
        QVERIFY2(m_printer->waitForClosed(), qPrintable(readFile(path("log/error_log")).right(2000)));
        QCOMPARE(m_printer->received().size(), 1);
        QCOMPARE(m_printer->received().first().size(), bytes.size());
        QVERIFY(m_printer->received().first() == bytes);
    }

    void unknownQueueFailsAndIsLogged()
    {
        const Settled settled = settle(sendRawBytes(m_spooler, QStringLiteral("No_Such_Queue"), "abc"));
        QCOMPARE(settled.type, QStringLiteral("PrintError"));
        QVERIFY2(settled.message.startsWith(QStringLiteral("Print failed: ")), qPrintable(settled.message));

        const QString log = readFile(printErrorLogPath(QDate::currentDate()));
        QVERIFY(log.contains(QStringLiteral("Printer    : No_Such_Queue\n")));
        QVERIFY2(log.contains(QStringLiteral("System info: CUPS=CUPS/")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("--- lp command ---\nlp -d \"No_Such_Queue\" -o raw ")));
    }
};

QTEST_GUILESS_MAIN(CupsEndToEndTest)
#include "cups_end_to_end_test.moc"
