#include "qml_self_check.h"

#include "app_context.h"
#include "app_startup.h"
#include "db/database_helper.h"
#include "db/seed.h"
#include "utils/errors.h"

#include <QDirIterator>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace zolvo {

namespace {

const QString kModuleRoot = QStringLiteral(":/qt/qml/Zolvo");

// Messages that say a piece of the installation is missing, as opposed to the binding warnings
// a component shows when it is created away from the screen that normally holds it.
bool isLoadFailure(const QString& message)
{
    static const QStringList signs = {
        QStringLiteral("is not installed"),    QStringLiteral("Failed to load"),
        QStringLiteral("is not a type"),       QStringLiteral("No such file or directory"),
        QStringLiteral("Cannot load library"), QStringLiteral("plugin cannot be loaded"),
        QStringLiteral("module \""),           QStringLiteral("Network error"),
        QStringLiteral("Cannot open:"),
    };
    return std::any_of(signs.cbegin(), signs.cend(),
                       [&message](const QString& sign) { return message.contains(sign); });
}

// Collects what Qt prints while the check runs; the previous handler still gets every line.
class MessageCatcher
{
public:
    MessageCatcher()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCatcher::handle);
    }
    ~MessageCatcher()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    QStringList take() { return std::exchange(m_lines, {}); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!s_current)
            return;
        const bool failure = type != QtDebugMsg && type != QtInfoMsg && isLoadFailure(message);
        if (failure)
            s_current->m_lines << message;
        // Components made away from their screen warn about missing parents and view-models;
        // that is expected here and would bury the lines that matter.
        if (s_current->m_previous && (failure || type == QtCriticalMsg || type == QtFatalMsg))
            s_current->m_previous(type, context, message);
    }

    static inline MessageCatcher* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

} // namespace

QList<QUrl> QmlSelfCheck::moduleComponents()
{
    QList<QUrl> out;
    QDirIterator it(kModuleRoot, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QUrl(QStringLiteral("qrc") + it.next());
    std::sort(out.begin(), out.end());
    return out;
}

QStringList QmlSelfCheck::run(QQmlEngine& engine, const QList<QUrl>& components)
{
    QStringList problems;
    MessageCatcher catcher;
    for (const QUrl& url : components) {
        const QString name = url.fileName();
        QQmlComponent component(&engine, url);
        if (component.isError()) {
            for (const QQmlError& e : component.errors())
                problems << name + QStringLiteral(": ") + e.toString();
            continue;
        }
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            for (const QQmlError& e : component.errors()) {
                // Delegates need the values their list gives them; compiling them checked their
                // imports, which is what this check is after.
                if (!e.description().contains(QLatin1String("Required property")))
                    problems << name + QStringLiteral(": ") + e.toString();
            }
        }
        for (const QString& line : catcher.take())
            problems << name + QStringLiteral(": ") + line;
    }
    return problems;
}

int QmlSelfCheck::runStandalone()
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A data folder of its own: the check never touches the shop's file.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        err << "self-check: no temporary folder: " << folder.errorString() << Qt::endl;
        return 1;
    }
    qputenv("APPDATA", QFile::encodeName(folder.path()));
    // Preferences and the remembered sign-in's key too: the gate's restore must not read or
    // forget the real user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QStringList problems;
    int count = 0;
    try {
        auto context = std::make_unique<AppContext>(AppContext::Options(DatabaseHelper::defaultDbPath()));
        Seed::seedIfEmpty(context->database(), QString::number(QRandomGenerator::system()->generate64(), 36));
        context->shopSettings().load();
        QQmlApplicationEngine engine;
        AppStartup::prepareEngine(engine);
        AppContext::publish(engine, context.get());
        const QList<QUrl> components = moduleComponents();
        count = int(components.size());
        problems = run(engine, components);
    } catch (const std::exception& e) {
        problems << QStringLiteral("start-up: ") + exceptionMessage(e);
    }
    if (count == 0 && problems.isEmpty())
        problems << QStringLiteral("no QML component found in the program's resources");
    QStringList failed;
    for (const QString& line : problems) {
        err << "self-check: " << line << Qt::endl;
        const QString component = line.section(QStringLiteral(": "), 0, 0);
        if (!failed.contains(component))
            failed << component;
    }
    out << "self-check: " << count << " QML components, " << failed.size() << " failed to load" << Qt::endl;
    return problems.isEmpty() ? 0 : 1;
}

} // namespace zolvo
