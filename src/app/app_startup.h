#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QQmlApplicationEngine;
class QQmlEngine;

namespace zolvo {

class AuthService;
class DatabaseUpkeep;
class ShopSettingsService;

/// Runs the start-up steps from the SQLite binding to the first window, and owns what they
/// create for the life of the process. Any failure ends on the fatal screen instead.
class AppStartup : public QObject
{
    Q_OBJECT
public:
    explicit AppStartup(QQmlApplicationEngine& engine, QObject* parent = nullptr);
    ~AppStartup() override;

    /// True when the main window is up; false when the fatal screen is shown instead.
    bool run();

    /// Makes the engine find the module's files from every folder (tests call it too).
    static void prepareEngine(QQmlEngine& engine);

    static inline const QString kMainUrl = QStringLiteral("qrc:/qt/qml/Zolvo/Main.qml");
    static inline const QString kFatalUrl = QStringLiteral("qrc:/qt/qml/Zolvo/FatalErrorApp.qml");

private:
    void runSteps();
    void showFatal(const QString& errorText, const QString& stackText);
    void startUpkeep();
    /// An orange message for the owner: now when the owner is signed in, else at the owner's
    /// next sign-in.
    void warnOwner(const QString& text);

    QQmlApplicationEngine& m_engine;
    AuthService* m_auth = nullptr;
    ShopSettingsService* m_shopSettings = nullptr;
    DatabaseUpkeep* m_upkeep = nullptr;
    std::unique_ptr<QLockFile> m_programLock;
};

} // namespace zolvo
