#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zolvo::testing {

/// A private per-user preference store and config folder for one test: QSettings and the
/// secret key file land in a temporary directory, never in the real user's files.
class TempPreferences
{
public:
    TempPreferences();
    ~TempPreferences();
    /// The folder standing in for the user's config folder.
    QString configFolder() const { return m_dir.path(); }
    /// The preference file QSettings() writes to.
    QString preferenceFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousXdg;
    bool m_hadXdg;
};

} // namespace zolvo::testing
