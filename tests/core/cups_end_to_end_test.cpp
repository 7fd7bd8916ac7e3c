// The CUPS road against a real scheduler: the test starts its own cupsd on a loopback port with a
// private configuration, adds a raw queue whose device is a fake printer on 127.0.0.1, and checks
// that what the printer receives is exactly what the job sent.

#include "local_cups.h"
#include "platform/cups_spooler.h"
#include "print_test_helpers.h"
#include "printing/raw_spool_job.h"
#include "test_env.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
const QString kQueue = QStringLiteral("Zolvo_Raw_Test");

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
    std::unique_ptr<LocalCups> m_cups;
    std::shared_ptr<const platform::Spooler> m_spooler;
    std::unique_ptr<FakeNetworkPrinter> m_printer;
    std::unique_ptr<TempDataFolder> m_data;

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<LocalCups>();
        QString whyNot;
        if (!m_cups->start(&whyNot))
            QSKIP(qPrintable(whyNot));
        m_printer = std::make_unique<FakeNetworkPrinter>();
        QString output;
        QVERIFY2(m_cups->addRawQueue(kQueue, m_printer->port(), &output), qPrintable(output));
        m_spooler = std::make_shared<platform::CupsSpooler>();
    }

    void cleanupTestCase()
    {
        m_spooler.reset();
        m_cups.reset(); // stops the scheduler and gives CUPS_SERVER back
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
        QVERIFY2(m_printer->waitForClosed(), qPrintable(m_cups->errorLog().right(2000)));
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
