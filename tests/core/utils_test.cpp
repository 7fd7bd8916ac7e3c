/*
 * Checks the shared helpers for money and time text, the data folder, the startup log and error
 * text. Several of them keep state for the whole process: the default locale, the environment
 * variables, the folder remembered by AppPaths and the open log. Tests that touch the folder or
 * the log therefore begin with a TempDataFolder, and a NoDataFolderEnv in an inner scope takes the
 * folder settings away for a while. Where a test needs a second start within one process, it calls
 * the matching reset first.
 */
#include "test_env.h"
#include "utils/app_paths.h"
#include "utils/errors.h"
#include "utils/formatter.h"
#include "utils/startup_log.h"
#include "utils/time_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace zolvo;

class UtilsTest : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to its test locations before any test asks for a path, so the user's
    // real folders are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void currency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::addRow("zero") << 0.0 << QStringLiteral("0 ກີບ");
        QTest::addRow("millions") << 2500000.0 << QStringLiteral("2,500,000 ກີບ");
        // Fractions are cut, not rounded: rounding 1999.9 would show 2,000. The next row shows
        // that a negative amount is cut toward zero, to -1,999 and not -2,000.
        QTest::addRow("cut down") << 1999.9 << QStringLiteral("1,999 ກີບ");
        QTest::addRow("negative cut toward zero") << -1999.9 << QStringLiteral("-1,999 ກີບ");
        QTest::addRow("below a thousand") << 999.0 << QStringLiteral("999 ກີບ");
        QTest::addRow("exact thousand") << 1000.0 << QStringLiteral("1,000 ກີບ");
        // Cutting -0.5 leaves zero, and the minus sign must go with the fraction so that no "-0"
        // is shown.
        QTest::addRow("negative small") << -0.5 << QStringLiteral("0 ກີບ");
    }

    void currency()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(Formatter::currency(amount), expected);
    }

    void formatsIgnoreMachineLocale()
    {
        // A locale with other separators and digits must not leak into money or times.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Single-digit day, month, hour and minute, so the expected "07/03 09:05" also proves the
        // padding and the day-before-month order.
        const QDateTime t(QDate(2025, 3, 7), QTime(9, 5, 3));
        QCOMPARE(Formatter::currency(1234567), QStringLiteral("1,234,567 ກີບ"));
        QCOMPARE(Formatter::dateTime(t), QStringLiteral("07/03 09:05"));
        QCOMPARE(Formatter::time(QDateTime(QDate(2025, 3, 7), QTime(21, 40))), QStringLiteral("21:40"));
        // The default locale belongs to the whole process, so it is set to C again for the tests
        // that follow.
        QLocale::setDefault(QLocale::c());
    }

    void localNowTextAndParsing()
    {
        testing::FixedClock clock(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)));
        QCOMPARE(localNowText(), QStringLiteral("2025-03-07 09:05:03"));
        // Both a space and a "T" between date and time are accepted and give the same moment.
        QCOMPARE(parseLocalText(QStringLiteral("2025-03-07 14:30:00")),
                 QDateTime(QDate(2025, 3, 7), QTime(14, 30)));
        QCOMPARE(parseLocalText(QStringLiteral("2025-03-07T14:30:00")),
                 QDateTime(QDate(2025, 3, 7), QTime(14, 30)));
        // Text in another layout gives an invalid QDateTime and no exception, so callers have to
        // test isValid().
        QVERIFY(!parseLocalText(QStringLiteral("07/03/2025")).isValid());
    }

    void dataFolderFromAppData()
    {
        testing::TempDataFolder folder;
        const QString root = AppPaths::appDataRoot();
        QCOMPARE(root, QDir(folder.appData()).filePath(QStringLiteral("ZolvoOffline")));
        // Asking for the path also creates the folder. The same holds for imagesDir below, so
        // callers can write there at once.
        QVERIFY(QFileInfo(root).isDir());
        QCOMPARE(AppPaths::imagesDir(), QDir(root).filePath(QStringLiteral("images")));
        QVERIFY(QFileInfo(AppPaths::imagesDir()).isDir());
    }

    void dataFolderFallsBackToXdgOnLinuxOnly()
    {
        testing::TempDataFolder folder;
        const QString xdg = QDir(folder.appData()).filePath(QStringLiteral("xdg"));
        {
            // Lives only in this inner block, within the lifetime of the TempDataFolder around it.
            testing::NoDataFolderEnv noFolder;
            qputenv("XDG_DATA_HOME", xdg.toUtf8());
#if defined(Q_OS_WIN)
            QVERIFY_THROWS_EXCEPTION(StateError, AppPaths::appDataRoot());
#else
            QCOMPARE(AppPaths::appDataRoot(), QDir(xdg).filePath(QStringLiteral("ZolvoOffline")));
#endif
            qunsetenv("XDG_DATA_HOME");
            // AppPaths remembers the folder it found. Without this reset the next call would
            // return the XDG path from above and never notice that the variable is gone.
            AppPaths::resetCache();
            // With no folder at all the documented message stands.
            try {
                AppPaths::appDataRoot();
                QFAIL("expected a StateError");
            } catch (const StateError& e) {
                QCOMPARE(e.message(), QStringLiteral("APPDATA env var not set (unsupported platform)."));
            }
        }
    }

    void folderThatCannotBeCreatedNamesTheCause()
    {
        testing::TempDataFolder folder;
        // A plain file where the data folder should go.
        QFile blocker(QDir(folder.appData()).filePath(QStringLiteral("ZolvoOffline")));
        // Opening for writing creates the file, which now holds the name the folder needs, so the
        // folder cannot be made.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            AppPaths::appDataRoot();
            QFAIL("expected a StateError");
        } catch (const StateError& e) {
            // The message must name the path in the way, so that whoever reads it knows what to
            // look at.
            QVERIFY2(e.message().contains(QStringLiteral("ZolvoOffline")), qPrintable(e.message()));
        }
    }

    void startupLogStartsAfreshAndKeepsThePreviousRun()
    {
        testing::TempDataFolder folder;
        StartupLog::init();
        StartupLog::log(QStringLiteral("first run"));
        // Ends the first run within the same process, so the next init behaves like a new start:
        // it moves the old log aside and begins an empty one.
        StartupLog::reset();
        StartupLog::init();
        StartupLog::log(QStringLiteral("second run"));
        StartupLog::error(QStringLiteral("main()"), StateError(QStringLiteral("boom")),
                          QStringLiteral("#0 frame"));

        QFile file(StartupLog::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList lines = text.split(u'\n');
        // An ISO date and time in brackets with three or six digits of fraction, so both
        // milliseconds and microseconds pass.
        static const QRegularExpression entry(
            QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?\] )"));
        QVERIFY2(lines[0].contains(entry), qPrintable(lines[0]));
        QVERIFY(lines[0].contains(
            QRegularExpression(QStringLiteral(R"(\] === startup \d{4}-\d\d-\d\dT[\d:.]+ ===$)"))));
        QVERIFY(lines[1].contains(QStringLiteral("] os         : ")));
        QVERIFY(lines[2].contains(QStringLiteral("] exe        : ")));
        QVERIFY(lines[3].contains(QStringLiteral("] locale     : ")));
        QVERIFY(lines[4].contains(QStringLiteral("] numberOfProc: ")));
        QVERIFY(!text.contains(QStringLiteral("first run")));
        QVERIFY(text.contains(QStringLiteral("] second run\n")));
        QVERIFY(text.contains(QStringLiteral("] ERROR [main()]: StateError: boom\n")));
        // The stack follows on a line of its own without a time stamp, unlike the entries around
        // it.
        QVERIFY(text.contains(QStringLiteral("] STACK:\n#0 frame\n")));

        // The run before (perhaps the one that crashed) is kept beside it, one run back only.
        QFile previous(QFileInfo(StartupLog::path()).dir().filePath(StartupLog::kPreviousName));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        const QString previousText = QString::fromUtf8(previous.readAll());
        QVERIFY(previousText.contains(QStringLiteral("] first run\n")));
        QVERIFY(!previousText.contains(QStringLiteral("second run")));
        // Closed so that the next open reads the file that the third start puts under this name.
        previous.close();
        StartupLog::reset();
        StartupLog::init();
        QVERIFY(previous.open(QIODevice::ReadOnly));
        // After the third start, the second run has taken the place of the first in the previous
        // log, with its error entry still in it.
        QVERIFY(QString::fromUtf8(previous.readAll())
                    .contains(QStringLiteral("] ERROR [main()]: StateError: boom")));
    }

    void startupLogWithoutFolderIsSilent()
    {
        testing::TempDataFolder folder;
        {
            testing::NoDataFolderEnv noFolder;
            StartupLog::init();
            StartupLog::log(QStringLiteral("nothing"));
            // With no folder to write to, init and log must return without throwing, and the empty
            // path tells callers that there is no log.
            QVERIFY(StartupLog::path().isEmpty());
        }
        // Checked after the inner block: nothing was written to the temporary folder behind the
        // missing settings either.
        QVERIFY(QDir(folder.appData()).isEmpty());
    }

    void displayErrorTextStripsEveryPrefix()
    {
        // Wrapping an error twice leaves two prefixes. Removing only the first would still show
        // "Exception: " to the user.
        QCOMPARE(displayErrorText(QStringLiteral("Exception: Exception: ບໍ່ພົບ")), QStringLiteral("ບໍ່ພົບ"));
    }
};

QTEST_GUILESS_MAIN(UtilsTest)
#include "utils_test.moc"
