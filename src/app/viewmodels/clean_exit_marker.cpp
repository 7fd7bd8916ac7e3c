#include "viewmodels/clean_exit_marker.h"

#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace zolvo {

Q_LOGGING_CATEGORY(lcCleanExit, "zolvo.cleanexit")

void CleanExitMarker::watch(QCoreApplication& app)
{
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] {
        try {
            mark(AppPaths::computeDataFolder());
        } catch (const Error& e) {
            // No data folder: nothing was restored either.
            qCWarning(lcCleanExit).noquote() << "[CleanExit] " + e.message();
        }
    });
}

bool CleanExitMarker::mark(const QString& dataFolder)
{
    QFile file(QDir(dataFolder).filePath(kFileName));
    // An empty file says it all; no sync needed: a power cut right after counts as a crash,
    // which restores the session as before.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcCleanExit).noquote() << "[CleanExit] " + file.fileName() + u' ' + file.errorString();
        return false;
    }
    return true;
}

bool CleanExitMarker::take(const QString& dataFolder)
{
    QFile file(QDir(dataFolder).filePath(kFileName));
    if (!file.exists())
        return false;
    if (!file.remove())
        qCWarning(lcCleanExit).noquote() << "[CleanExit] " + file.fileName() + u' ' + file.errorString();
    return true;
}

} // namespace zolvo
