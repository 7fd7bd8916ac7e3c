/*
 * Picks the per-user data folder from environment variables, the first usable one winning, without
 * creating it or checking that it exists.
 */
#include "platform/data_folder.h"

#include <QDir>

namespace zolvo::platform {

QString roamingDataFolder()
{
    QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return appData;
#if defined(Q_OS_WIN)
    return {};
#else
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules say a relative path must be ignored, so "data" falls through to HOME.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return {};
    return QDir(home).filePath(QStringLiteral(".local/share"));
#endif
}

} // namespace zolvo::platform
