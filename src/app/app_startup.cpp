#include "app_startup.h"

#include "app_context.h"
#include "db/database_helper.h"
#include "db/database_upkeep.h"
#include "db/seed.h"
#include "db/storage_room.h"
#include "models/codes.h"
#include "services/auth_service.h"
#include "services/screen_texts.h"
#include "services/server_setting.h"
#include "services/shop_settings_service.h"
#include "utils/error_hooks.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QUrl>
#include <sqlite3.h>

namespace zolvo {

AppStartup::AppStartup(QQmlApplicationEngine& engine, QObject* contextOwner, QObject* parent)
    : QObject(parent), m_engine(engine), m_contextOwner(contextOwner)
{
    prepareEngine(m_engine);
}

AppStartup::~AppStartup() = default;

namespace {
ServerSetting chosenServer(const QString& dataFolder)
{
    // The password of a first start's "--server" comes from the environment (a command line is
    // visible to every user of the PC), is read once and kept out of child processes.
    const QString password = qEnvironmentVariable(ServerSetting::kPasswordVariable);
    qunsetenv(ServerSetting::kPasswordVariable);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(ServerSetting::kOption);
    if (at < 0 || at + 1 >= args.size())
        return ServerSetting::load(dataFolder);
    ServerSetting given;
    if (args.at(at + 1) != QLatin1String("file")) {
        const QString error = ServerSetting::parse(args.at(at + 1), given);
        if (!error.isEmpty())
            throw StateError(error);
        if (given.password.isEmpty())
            given.password = password;
    }
    // Kept for the starts after this one, the password sealed.
    ServerSetting::save(dataFolder, given);
    return given;
}
} // namespace

bool AppStartup::run()
{
    try {
        runSteps();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const ErrorDescription d = describeError(error);
        StartupLog::error(QStringLiteral("main()"), d.type, d.message, d.stack);
        // Also on the console: with no data folder (or a read-only one) there is no log to read.
        qCritical().noquote() << "Zolvo Lite failed to start:" << d.message;
        showFatal(d.message, d.stack);
        // The same failure also goes to the uncaught-error hook, as if it had been raised again;
        // the process stays up so the fatal screen remains readable.
        QTimer::singleShot(0, this,
                           [error] { ErrorHooks::reportUncaught(error, QStringLiteral("startup")); });
        return false;
    }
}

void AppStartup::runSteps()
{
    StartupLog::log(QStringLiteral("step: sqlite3_initialize"));
    const int rc = sqlite3_initialize();
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    StartupLog::log(QStringLiteral("step: SQLite ready (") + QString::fromLatin1(sqlite3_libversion()) +
                    u')');

    // main() holds the data folder's program lock (SingleInstance) from before this point.
    const QString path = DatabaseHelper::defaultDbPath();
    const ServerSetting server = chosenServer(QFileInfo(path).absolutePath());
    StartupLog::log(QStringLiteral("step: open DB at ") + (server.onServer() ? server.address : path));
    // The context owns the connection and the long-lived services; its owner outlives the engine
    // whose screens bind to it. A big file's full integrity check runs after the window is up,
    // beside the sales. A server that cannot be used stops the start with its address and why:
    // the counter never falls back to a file of its own, whose sales the others would not see.
    AppContext::Options options(path);
    options.integrityCheck = DatabaseHelper::IntegrityCheck::Deferred;
    options.serverAddress = server.address;
    options.serverPassword = server.password;
    m_context = new AppContext(std::move(options), m_contextOwner);
    Database& db = m_context->database();
    StartupLog::log(
        QStringLiteral("step: DB opened OK") +
        (DatabaseHelper::checkPending(db) ? QStringLiteral(" (integrity check deferred)") : QString()));

    StartupLog::log(QStringLiteral("step: Seed.seedIfEmpty"));
    // The owner's first password is a setting; read it once and keep it out of child processes.
    const QString ownerPassword = qEnvironmentVariable(Seed::kPasswordVariable);
    qunsetenv(Seed::kPasswordVariable);
    if (Seed::isDue(db) && ownerPassword.isEmpty()) {
        // The first-run screen asks the owner for it before the login screen.
        StartupLog::log(QStringLiteral("step: seed deferred (no initial owner password)"));
    } else {
        const bool inserted = Seed::seedIfEmpty(db, ownerPassword);
        StartupLog::log(
            QStringLiteral("step: seed ") +
            (inserted ? QStringLiteral("inserted") : QStringLiteral("skipped (already populated)")));
    }

    // A desktop window turns with the screen on its own; nothing to declare beyond the log line.
    StartupLog::log(QStringLiteral("step: orientations (landscape left, landscape right, portrait up)"));

    StartupLog::log(QStringLiteral("step: AuthService + ShopSettingsService.load"));
    ShopSettingsService& shopSettings = m_context->shopSettings();
    shopSettings.load();
    AppContext::publish(m_engine, m_context);
    const bool hasShop = shopSettings.settings().has_value();
    StartupLog::log(QStringLiteral("step: services constructed; settings hasShop=") +
                    (hasShop ? QStringLiteral("true") : QStringLiteral("false")));
    if (hasShop && !shopSettings.settings()->badValues.isEmpty())
        StartupLog::log(QStringLiteral("step: shop values unreadable, defaults used: ") +
                        shopSettings.settings()->badValues.join(QStringLiteral(", ")));

    StartupLog::log(QStringLiteral("step: start UI"));
    QStringList qmlErrors;
    auto collect =
        connect(&m_engine, &QQmlApplicationEngine::warnings, this, [&qmlErrors](const QList<QQmlError>& w) {
            for (const QQmlError& e : w)
                qmlErrors << e.toString();
        });
    m_engine.load(QUrl(kMainUrl));
    disconnect(collect);
    if (m_engine.rootObjects().isEmpty())
        throw StateError(QStringLiteral("The main window failed to load: ") + qmlErrors.join(u'\n'));
    QTimer::singleShot(0, this, [this] {
        StartupLog::log(QStringLiteral("step: UI event loop entered"));
        startUpkeep();
    });
}

void AppStartup::startUpkeep()
{
    // Backups and the integrity check are the file's own; a server keeps its data itself.
    if (!m_context->file())
        return;
    DatabaseUpkeep::Timing timing;
    // Test hook: lets a test act while the check of a small file runs (see DatabaseUpkeep::Timing).
    if (const int pause = qEnvironmentVariableIntValue("ZOLVO_TEST_CHECK_PAUSE_US"); pause > 0)
        timing.checkPause = std::chrono::microseconds(pause);
    m_upkeep = new DatabaseUpkeep(*m_context->file(), timing, this);
    connect(m_upkeep, &DatabaseUpkeep::checkFailed, this, [this](const QString& message) {
        qCritical().noquote() << "Zolvo Lite failed to start:" << message;
        showFatal(message,
                  QStringLiteral("(found by the integrity check after start-up; no change was written)"));
    });
    connect(m_upkeep, &DatabaseUpkeep::backupFailed, this,
            [this](const QString& message) { warnOwner(tr("ສຳຮອງຂໍ້ມູນບໍ່ສຳເລັດ: ") + message); });
    // The connection closes with the context, at the end of the process: that folds the log
    // into the file and removes it.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_upkeep,
            [upkeep = m_upkeep] { upkeep->finishAtExit(); });
    m_upkeep->start();
    watchStorage();
}

void AppStartup::watchStorage()
{
    // The owner hears of a filling disk while sales still go on, once each time it gets worse;
    // below the floor the cashier's next sale says it itself.
    auto* timer = new QTimer(this);
    timer->setInterval(kStorageCheckMs);
    const auto check = [this, told = std::make_shared<StorageRoom::Level>(StorageRoom::Level::Enough)] {
        if (!m_context->file())
            return;
        const StorageRoom::Reading room = StorageRoom::read(m_context->file()->path());
        if (room.level > *told)
            warnOwner(
                ScreenTexts::translated(StorageRoom::kRoomLow).arg(room.available / (qint64{1024} * 1024)));
        *told = room.level;
    };
    connect(timer, &QTimer::timeout, this, check);
    timer->start();
    check();
}

void AppStartup::warnOwner(const QString& text)
{
    AuthService& auth = m_context->auth();
    if (auth.role() == role::kOwner) {
        m_context->messages().showWarning(text);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&auth, &AuthService::changed, this, [this, text, connection] {
        if (m_context->auth().role() != role::kOwner)
            return;
        disconnect(*connection);
        m_context->messages().showWarning(text);
    });
}

void AppStartup::prepareEngine(QQmlEngine& engine)
{
    // Qt 6.4 does not yet search the resource root for modules, so screens in sub-folders would
    // not find the module's own files and singletons through "import Zolvo".
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void AppStartup::showFatal(const QString& errorText, const QString& stackText)
{
    for (QObject* root : m_engine.rootObjects())
        root->deleteLater();
    const QString logPath = StartupLog::path();
    m_engine.setInitialProperties({
        {QStringLiteral("errorText"), errorText},
        {QStringLiteral("stackText"), stackText},
        {QStringLiteral("logPath"), logPath.isEmpty() ? QStringLiteral("(unavailable)") : logPath},
    });
    m_engine.load(QUrl(kFatalUrl));
}

} // namespace zolvo
