#pragma once

#include <QObject>
#include <QString>

class QQmlApplicationEngine;
class QQmlEngine;

namespace zolvo {

class AppContext;
class DatabaseUpkeep;

/// Runs the start-up steps from the SQLite binding to the first window, and owns what they
/// create for the life of the process. Any failure ends on the fatal screen instead.
class AppStartup : public QObject
{
    Q_OBJECT
public:
    /// `contextOwner` owns the application context once built; it must outlive the engine (main()
    /// passes the application object).
    AppStartup(QQmlApplicationEngine& engine, QObject* contextOwner, QObject* parent = nullptr);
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
    /// Warns the owner when the disk under the shop's file runs low (checked every minute).
    void watchStorage();
    static constexpr int kStorageCheckMs = 60 * 1000;
    /// An orange message for the owner: now when the owner is signed in, else at the owner's
    /// next sign-in.
    void warnOwner(const QString& text);

    QQmlApplicationEngine& m_engine;
    QObject* m_contextOwner;
    AppContext* m_context = nullptr;
    DatabaseUpkeep* m_upkeep = nullptr;
};

} // namespace zolvo
