/*
 * Tests the check that loads the QML components, once from outside and once in-process. The first
 * test runs the program as a child process with a temporary home folder and compares the number of
 * components it reports with the module's own list. The second writes a faulty QML file for each
 * data row, passes it to QmlSelfCheck::run together with a component that loads, and expects
 * exactly one problem that names the file and the cause. For that it needs a prepared engine with
 * a published context before the run.
 */
#include "app_context.h"
#include "app_fixture.h"
#include "app_startup.h"
#include "qml_self_check.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

class SelfCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theInstalledProgramLoadsEveryScreen();
    void aMissingModuleOrFileIsNamed_data();
    void aMissingModuleOrFileIsNamed();
};

void SelfCheckTest::theInstalledProgramLoadsEveryScreen()
{
    // The real program, as `zolvo-lite --self-check` on the machine the README set up.
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are redirected, so the lookup at the end of the test searches the folder in
    // which the child would have left its data.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("APPDATA"), home.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZOLVO_APP_EXE), {QStringLiteral("--self-check")});
    // This also returns false when the program could not be started, so a separate start check is
    // not needed.
    QVERIFY(program.waitForFinished(240000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(out + err));
    QVERIFY2(out.contains(QStringLiteral(" failed to load")), qPrintable(out));
    // Every file of the module was loaded, dialogs and the file dialog among them.
    const int count = out.section(QStringLiteral("self-check: "), 1).section(u' ', 0, 0).toInt();
    // The count is the first word after "self-check: ", and anything that is not a number reads as
    // 0.
    QCOMPARE(count, int(QmlSelfCheck::moduleComponents().size()));
    QVERIFY(QmlSelfCheck::moduleComponents().contains(
        QUrl(QStringLiteral("qrc:/qt/qml/Zolvo/widgets/FileChooserDialog.qml"))));
    // The comparison above would also hold if both lists were short or empty; this lower bound
    // rules that out.
    QVERIFY(count > 50);
    // Nothing of the shop's was touched: the check kept to a folder of its own.
    QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/ZolvoOffline")));
}

void SelfCheckTest::aMissingModuleOrFileIsNamed_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("expected");
    QTest::addRow("module not installed")
        << QByteArray("import QtQuick\nimport Qt.labs.nosuchmodule\nItem {}\n")
        << QStringLiteral("module \"Qt.labs.nosuchmodule\" is not installed");
    QTest::addRow("type missing") << QByteArray("import QtQuick\nItem { NoSuchThing {} }\n")
                                  << QStringLiteral("NoSuchThing is not a type");
    // This QML compiles. The fault shows only when the Image is created and tries to load its
    // source.
    QTest::addRow("picture file missing")
        << QByteArray("import QtQuick\nImage { source: \"file:///nonexistent/logo.png\" }\n")
        << QStringLiteral("Cannot open: file:///nonexistent/logo.png");
}

void SelfCheckTest::aMissingModuleOrFileIsNamed()
{
    QFETCH(QByteArray, qml);
    QFETCH(QString, expected);
    ScreenFixture fixture;
    // Declared before the engine so that it outlives it, because the engine's QML works with the
    // published context.
    AppContext context{AppContext::Options(fixture.folder.databasePath())};
    QQmlApplicationEngine engine;
    AppStartup::prepareEngine(engine);
    AppContext::publish(engine, &context);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Broken.qml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(qml);
    // Closing writes out the buffered bytes, which the engine then reads from disk.
    file.close();
    const QUrl broken = QUrl::fromLocalFile(file.fileName());
    const QUrl sound(QStringLiteral("qrc:/qt/qml/Zolvo/widgets/FileChooserDialog.qml"));

    // The component that loads goes first, so a single problem proves that only the broken file is
    // reported.
    const QStringList problems = QmlSelfCheck::run(engine, {sound, broken});
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.constFirst().startsWith(QStringLiteral("Broken.qml: ")),
             qPrintable(problems.constFirst()));
    QVERIFY2(problems.constFirst().contains(expected), qPrintable(problems.constFirst()));
    // The same engine is used again: a failure from the previous run must not be carried into this
    // one.
    QVERIFY(QmlSelfCheck::run(engine, {sound}).isEmpty());
}

QTEST_MAIN(SelfCheckTest)
#include "self_check_test.moc"
