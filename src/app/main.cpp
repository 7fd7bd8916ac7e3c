#include "app_startup.h"
#include "pos_application.h"
#include "program_help.h"
#include "qml_self_check.h"
#include "single_instance.h"
#include "termination_signals.h"
#include "utils/error_hooks.h"
#include "utils/fonts.h"
#include "utils/startup_log.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

namespace {

bool hasArgument(int argc, char** argv, const char* wanted)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], wanted) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zolvo;
    // Before anything else: answering these needs no display, data folder or lock.
    if (const std::optional<int> answered = answerInfoOption(argc, argv, kZolvoLiteInfo))
        return *answered;
    // Loads every screen off-screen and says which cannot load: a check of the installation,
    // without a window and without the shop's data.
    const bool selfCheck = hasArgument(argc, argv, "--self-check");
    if (selfCheck && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(QStringLiteral("Material"));
    PosApplication app(argc, argv);
    // One supported locale whatever the machine says: the toolkit's own texts are English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    app.setOrganizationName(QStringLiteral("Zolvo"));
    app.setApplicationName(QStringLiteral("ZolvoLite"));
    app.setApplicationDisplayName(QStringLiteral("Zolvo Lite"));
    // Desktops match the window to the installed menu entry (and its icon) by this name.
    app.setDesktopFileName(QStringLiteral("zolvo-lite"));
    app.setApplicationVersion(QString::fromLatin1(programVersion()));

    registerEmbeddedFonts();
    // The check keeps to a throw-away folder of its own: it never waits for the shop's program.
    if (selfCheck)
        return QmlSelfCheck::runStandalone();
    // Before the start-up log or the database is touched: a second copy on the same data folder
    // changes nothing of the first's.
    SingleInstance instance;
    if (!instance.acquire() && !instance.waitForTheOther())
        return SingleInstance::kAlreadyRunningExitCode;
    // A later start on the same data folder brings this window forward instead.
    instance.listenForOtherStarts([] {
        StartupLog::log(QStringLiteral("step: another start on this data folder; window brought forward"));
        SingleInstance::bringWindowsForward();
    });

    StartupLog::init();
    StartupLog::log(QStringLiteral("main(): entry"));
    ErrorHooks::install();
    TerminationSignals termination;

    QQmlApplicationEngine engine;
    AppStartup startup(engine, &app);
    startup.run();
    return app.exec();
}
