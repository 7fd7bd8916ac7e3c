#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class QQmlEngine;

namespace zolvo {

/// Loads every screen, dialog and widget of the program's QML module, as the program would open
/// them, and lists each one that cannot load: a QML module that is not installed, a file or type
/// that is missing, a plugin that fails. A machine set up without one of the program's packages
/// is caught here, before an owner taps the one screen that needs it.
class QmlSelfCheck
{
public:
    /// Every component file of the program's QML module, from its compiled-in resources.
    static QList<QUrl> moduleComponents();

    /// Compiles and creates each component on `engine` (which must already have the application
    /// context published); one line per problem, empty when everything loaded.
    static QStringList run(QQmlEngine& engine, const QList<QUrl>& components);

    /// `zolvo-lite --self-check`: the whole module on a throw-away data folder; prints what it
    /// found and returns the process's exit code (0 all loaded, 1 something failed to load).
    static int runStandalone();
};

} // namespace zolvo
