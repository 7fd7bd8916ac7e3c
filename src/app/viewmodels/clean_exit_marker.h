#pragma once

#include <QString>

class QCoreApplication;

namespace zolvo {

/// Tells a start after a clean exit (the window closed, a termination signal) from one after a
/// crash: a small file in the data folder, written as the event loop ends and taken away by the
/// next start. An owner's remembered session is only restored after a crash, so the back office
/// never opens without a password for whoever starts the program next.
class CleanExitMarker
{
public:
    static inline const QString kFileName = QStringLiteral("clean-exit");

    /// Writes the marker beside the shop's file when `app` quits its event loop.
    static void watch(QCoreApplication& app);
    /// Writes the marker in `dataFolder` now; false when it could not be written.
    static bool mark(const QString& dataFolder);
    /// True when the last run ended cleanly; removes the marker, so it counts once.
    static bool take(const QString& dataFolder);
};

} // namespace zolvo
