#pragma once

#include <QObject>
#include <QString>

class QQmlApplicationEngine;
class QQmlEngine;

namespace zolvo {

class AuthService;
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

    QQmlApplicationEngine& m_engine;
    AuthService* m_auth = nullptr;
    ShopSettingsService* m_shopSettings = nullptr;
};

} // namespace zolvo
