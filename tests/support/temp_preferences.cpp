/*
 * Points the config variable and both QSettings formats at a temporary folder, then sets the names
 * from which QSettings builds its file path.
 */
#include "temp_preferences.h"

#include <QCoreApplication>
#include <QSettings>

namespace zolvo::testing {

TempPreferences::TempPreferences()
    : m_previousXdg(qgetenv("XDG_CONFIG_HOME")), m_hadXdg(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ZolvoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZolvoLiteTest"));
}

TempPreferences::~TempPreferences()
{
    // qgetenv gives an empty value for both unset and empty, so the flag decides which is put
    // back.
    if (m_hadXdg)
        qputenv("XDG_CONFIG_HOME", m_previousXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempPreferences::preferenceFile() const
{
    return QSettings().fileName();
}

} // namespace zolvo::testing
