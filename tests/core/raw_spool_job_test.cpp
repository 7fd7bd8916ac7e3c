// Spooler jobs on both roads, driven through stand-in `powershell` / `lp` programs: what reaches the
// spooler, the temporary files, the exit-code contract and the daily print error log.

#include "platform/cups_spooler.h"
#include "platform/powershell_spooler.h"
#include "print_test_helpers.h"
#include "printing/print_errors.h"
#include "printing/raw_spool_job.h"
#include "test_env.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// Fixes three things the tests spell out: the millisecond stamp in the temporary file names, the
// date in the log's name and the time at the head of a log block. The 250 ms show that the log
// keeps milliseconds.
const QDateTime kNow(QDate(2026, 3, 14), QTime(21, 5, 7, 250));

using Failure = Settled;

// Runs the task to its end and returns its error type and message as values, so a test can compare
// them without a try block. The task is moved in because a QCoro task cannot be copied.
Failure failureOf(QCoro::Task<bool> task)
{
    return settle(std::move(task));
}

// A file that cannot be opened reads as empty text, so a missing log shows up as a failed
// comparison or a count of 0.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class RawSpoolJobTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<FakeSpoolerPrograms> m_fakes;
    QByteArray m_oldTmp;
    // Null until useRoad is called and again after cleanup, so each test must choose its road
    // before it sends anything.
    std::shared_ptr<const platform::Spooler> m_spooler;

    // Any name other than "powershell" selects the CUPS road.
    void useRoad(const QString& road)
    {
        if (road == QLatin1String("powershell"))
            m_spooler = std::make_shared<platform::PowerShellSpooler>();
        else
            m_spooler = std::make_shared<platform::CupsSpooler>();
    }
    // Lists plain files only. An empty list after a job means that its data file, and its script
    // where there is one, have been removed.
    QStringList tempFiles() const { return QDir(m_temp->path()).entryList(QDir::Files); }
    // One log for each calendar day; kNow gives print-error-20260314.log.
    QString logPath(const QDate& day) const
    {
        return m_data->dataFolder() +
               QStringLiteral("/logs/print-error-%1.log").arg(day.toString("yyyyMMdd"));
    }

private slots:
    // QTest calls this before each test and each data row, so no row sees the files, logs or
    // recorded runs of another.
    void init()
    {
        m_data = std::make_unique<TempDataFolder>();
        m_temp = std::make_unique<QTemporaryDir>();
        // Saved before it is overwritten. On Unix Qt takes its temporary folder from TMPDIR, so
        // from here on the job files land in m_temp, where tempFiles can count them.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temp->path().toUtf8());
        m_clock = std::make_unique<FixedClock>(kNow);
        m_fakes = std::make_unique<FakeSpoolerPrograms>();
        // The text the log must repeat in its "System info" line.
        qputenv("FAKE_PROBE", "ACP=1252 UI=lo-LA PSVer=5.1.19041.4648");
    }
    void cleanup()
    {
        // Undoes init in reverse. TMPDIR is put back before m_temp goes, so the variable never
        // names a deleted folder.
        m_fakes.reset();
        m_clock.reset();
        qputenv("TMPDIR", m_oldTmp);
        m_temp.reset();
        m_data.reset();
        m_spooler.reset();
    }

    // The printer name reaches the spooler as one argument, whatever it holds; the script never
    // carries it.
    void powerShellJobPassesNameAndFileApart_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addRow("plain") << QStringLiteral("XP-80C");
        QTest::addRow("spaces") << QStringLiteral("Kitchen Printer 2");
        QTest::addRow("lao") << QStringLiteral("ເຄື່ອງພິມ ໜ້າຮ້ານ");
        // Holds both kinds of quote, a semicolon, a command substitution, backticks and something
        // that looks like the script's own -F option. It must still arrive as the single argument
        // after -P.
        QTest::addRow("shell and powershell syntax") << QStringLiteral("a'b\"c; $(rm x) `d` -F /etc/passwd");
    }
    void powerShellJobPassesNameAndFileApart()
    {
        QFETCH(QString, printer);
        useRoad(QStringLiteral("powershell"));
        m_fakes->answer(0, QStringLiteral("OK:6\r\n"));
        // The length is given because the data contains a zero byte, at which a plain string
        // constructor would stop. The bytes are 1B 40 00 FF 7A 7A.
        const QByteArray bytes("\x1B@\x00\xFFzz", 6);

        QVERIFY(QCoro::waitFor(sendRawBytes(m_spooler, printer, bytes)));

        const QString run = m_fakes->onlyRun();
        QVERIFY(!run.isEmpty());
        // The script and the data file share this stem, which can be predicted because the clock
        // is fixed.
        const QString stem = m_temp->path() + QStringLiteral("/rawjob_%1").arg(kNow.toMSecsSinceEpoch());
        // The whole list is compared, so order counts too: the script path is argument 9, counted
        // from 0, the printer name is 11 and the data file is 13.
        const QStringList expected{"-NoProfile", "-ExecutionPolicy", "Bypass", "-InputFormat",
                                   "None",       "-OutputFormat",    "Text",   "-NonInteractive",
                                   "-File",      stem + ".ps1",      "-P",     printer,
                                   "-F",         stem + ".bin"};
        QCOMPARE(m_fakes->arguments(run), expected);
        QCOMPARE(m_fakes->data(run), bytes);
        const QByteArray script = m_fakes->script(run);
        // The script must begin with the UTF-8 byte order mark. Windows PowerShell reads a script
        // without one in the system's ANSI code page, which would garble text outside ASCII.
        QVERIFY(script.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(script.mid(3)), platform::PowerShellSpooler::scriptText());
        QVERIFY(!script.contains(printer.toUtf8()));
        QCOMPARE(tempFiles(), QStringList());
        // A job that succeeds leaves no error log at all.
        QVERIFY(!QFile::exists(logPath(kNow.date())));
    }

    void cupsJobRunsLpRaw()
    {
        useRoad(QStringLiteral("cups"));
        m_fakes->answer(0, QStringLiteral("request id is Counter-7 (1 file(s))\n"));
        const QByteArray bytes(5000, '\x55');

        QVERIFY(QCoro::waitFor(sendRawBytes(m_spooler, QStringLiteral("Counter"), bytes)));

        const QString run = m_fakes->onlyRun();
        const QString dataFile =
            m_temp->path() + QStringLiteral("/rawjob_%1.bin").arg(kNow.toMSecsSinceEpoch());
        // The raw option makes CUPS pass the bytes on without its print filters, which printer
        // commands need. This road has a data file but no script.
        QCOMPARE(m_fakes->arguments(run), (QStringList{"-d", "Counter", "-o", "raw", dataFile}));
        QCOMPARE(m_fakes->data(run), bytes);
        QCOMPARE(tempFiles(), QStringList());
    }

    // The exit code alone decides; the message is stderr, else stdout; both files go either way.
    void failedJobIsReportedAndLogged_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("message");
        // Stdout claims success, but exit code 1 makes the job a failure, and stderr supplies the
        // message because it is not empty.
        QTest::addRow("powershell, stderr") << "powershell"
                                            << "OK:12"
                                            << "OpenPrinter failed (Win32 error 1801)\n"
                                            << "Print failed: OpenPrinter failed (Win32 error 1801)";
        // With stderr empty the message falls back to stdout, trimmed at both ends.
        QTest::addRow("powershell, stdout only") << "powershell"
                                                 << "  script broke  "
                                                 << ""
                                                 << "Print failed: script broke";
        QTest::addRow("cups, stderr") << "cups"
                                      << ""
                                      << "lp: Error - The printer or class does not exist."
                                      << "Print failed: lp: Error - The printer or class does not exist.";
    }
    void failedJobIsReportedAndLogged()
    {
        QFETCH(QString, road);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, message);
        useRoad(road);
        m_fakes->answer(1, out, err);

        const Failure failure = failureOf(sendRawBytes(m_spooler, QStringLiteral("Bar"), QByteArray(12, 'x')));

        QCOMPARE(failure.type, QStringLiteral("PrintError"));
        QCOMPARE(failure.message, message);
        QCOMPARE(tempFiles(), QStringList());
        const QString log = readText(logPath(kNow.date()));
        // One failure writes exactly one block.
        QCOMPARE(log.count(QStringLiteral("=== end ===\n\n")), 1);
        // Both streams get a line in the log, trimmed, even when one of them is empty or was not
        // used for the message.
        QVERIFY(log.contains(QStringLiteral("Stderr     : %1\n").arg(err.trimmed())));
        QVERIFY(log.contains(QStringLiteral("Stdout     : %1\n").arg(out.trimmed())));
    }

    void errorLogBlockIsLaidOutLineByLine()
    {
        useRoad(QStringLiteral("powershell"));
        // Exit code 2 shows that the log records the actual code and that 1 is not the only value
        // treated as a failure.
        m_fakes->answer(2, QString(), QStringLiteral("StartDocPrinter failed (Win32 error 5)\r\n"));

        // The returned failure is dropped, as this test looks only at the log.
        failureOf(sendRawBytes(m_spooler, QStringLiteral("ເຄື່ອງພິມ"), QByteArray(1234, 'a')));

        const QString script = platform::PowerShellSpooler::scriptText();
        // The expected block ends in the truncation mark, which makes sense only if the script is
        // longer than the 1000 characters kept.
        QVERIFY(script.size() > 1000);
        // The line break after the stderr text is trimmed, and the empty stdout still leaves a
        // space behind its colon.
        const QString expected = QStringLiteral("=== 2026-03-14T21:05:07.250 ===\n"
                                                "Printer    : ເຄື່ອງພິມ\n"
                                                "Data size  : 1234 bytes\n"
                                                "System info: ACP=1252 UI=lo-LA PSVer=5.1.19041.4648\n"
                                                "Exit code  : 2\n"
                                                "Stderr     : StartDocPrinter failed (Win32 error 5)\n"
                                                "Stdout     : \n"
                                                "--- PS1 head ---\n") +
                                 script.left(1000) + QStringLiteral("\n... (truncated)\n=== end ===\n\n");
        QCOMPARE(readText(logPath(kNow.date())), expected);
    }

    void failuresAppendPerDay()
    {
        useRoad(QStringLiteral("powershell"));
        m_fakes->answer(1, QString(), QStringLiteral("boom"));
        failureOf(sendRawBytes(m_spooler, QStringLiteral("P"), "a"));
        failureOf(sendRawBytes(m_spooler, QStringLiteral("P"), "b"));
        // Less than three hours after the first failures, yet on the next date: the calendar day
        // picks the file, not the time that has passed.
        const QDateTime afterMidnight(kNow.date().addDays(1), QTime(0, 0, 1));
        m_clock->set(afterMidnight);
        failureOf(sendRawBytes(m_spooler, QStringLiteral("P"), "c"));

        // The two failures of the first day share a file, so the second was appended and did not
        // replace the first.
        QCOMPARE(readText(logPath(kNow.date())).count(QStringLiteral("=== end ===")), 2);
        QCOMPARE(readText(logPath(afterMidnight.date())).count(QStringLiteral("=== end ===")), 1);
    }

    void missingSpoolerProgramFailsWithoutLog()
    {
        useRoad(QStringLiteral("powershell"));
        QTemporaryDir emptyBin;
        const QByteArray oldPath = qgetenv("PATH");
        // With an empty folder as the whole PATH, no program called powershell can be found.
        qputenv("PATH", emptyBin.path().toUtf8());
        const Failure failure = failureOf(sendRawBytes(m_spooler, QStringLiteral("P"), "abc"));
        // Restored before the checks. A failing check returns at once and would leave the later
        // tests without their PATH.
        qputenv("PATH", oldPath);

        // A program that cannot be started is a PlatformError. PrintError is what a program that
        // ran and returned a failing exit code produces.
        QCOMPARE(failure.type, QStringLiteral("PlatformError"));
        QVERIFY(failure.message.contains(QStringLiteral("powershell")));
        // The files were to be gone even though nothing ran, and no log is written because there
        // is no exit code or output to record.
        QCOMPARE(tempFiles(), QStringList());
        QVERIFY(!QFile::exists(logPath(kNow.date())));
    }

    void unwritableTempFolderFailsBeforeSpooling()
    {
        useRoad(QStringLiteral("powershell"));
        // Names a folder that does not exist, so the job's files cannot be created. cleanup puts
        // the variable back.
        qputenv("TMPDIR", (m_temp->path() + QStringLiteral("/missing/deeper")).toUtf8());
        const Failure failure = failureOf(sendRawBytes(m_spooler, QStringLiteral("P"), "abc"));
        QCOMPARE(failure.type, QStringLiteral("PlatformError"));
        // The failure comes before the spooler is started, so no run was recorded.
        QCOMPARE(m_fakes->runs(), QStringList());
        QVERIFY(!QFile::exists(logPath(kNow.date())));
    }

    // Two jobs stamped in the same millisecond (the clock is fixed) each keep their own files.
    void sameMillisecondJobsKeepTheirFilesApart()
    {
        useRoad(QStringLiteral("powershell"));
        qputenv("FAKE_SLEEP", "0.3");
        // A QCoro task starts running when it is called, not when it is awaited, so both jobs are
        // under way before the first wait.
        auto first = sendRawBytes(m_spooler, QStringLiteral("A"), "first job");
        auto second = sendRawBytes(m_spooler, QStringLiteral("B"), "second job");
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));

        // Sets, because the order in which the two runs are listed does not matter here.
        QSet<QByteArray> delivered;
        QSet<QString> scripts;
        for (const QString& run : m_fakes->runs()) {
            delivered << m_fakes->data(run);
            // Argument 9 is the script path in the order checked by
            // powerShellJobPassesNameAndFileApart. Two different paths prove that neither job
            // overwrote the other's files.
            scripts << m_fakes->arguments(run).at(9);
        }
        QCOMPARE(delivered, (QSet<QByteArray>{"first job", "second job"}));
        QCOMPARE(scripts.size(), 2);
        QCOMPARE(tempFiles(), QStringList());
    }

    void installedPrintersOnBothRoads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addRow("powershell") << "powershell";
        QTest::addRow("cups") << "cups";
    }
    void installedPrintersOnBothRoads()
    {
        QFETCH(QString, road);
        useRoad(road);
        // The list has Windows line ends, a name outside ASCII and a blank line. Both roads must
        // strip the carriage returns, drop the blank entry and keep the order.
        qputenv("FAKE_PRINTERS",
                QStringLiteral("XP-80C\r\nເຄື່ອງພິມຄົວ\r\n\r\nMicrosoft Print to PDF\r\n").toUtf8());
        const QStringList names = QCoro::waitFor(m_spooler->installedPrinters());
        QCOMPARE(names, (QStringList{"XP-80C", "ເຄື່ອງພິມຄົວ", "Microsoft Print to PDF"}));
    }
};

QTEST_GUILESS_MAIN(RawSpoolJobTest)
#include "raw_spool_job_test.moc"
