/*
 * Routes event delivery through one try block, so a throwing handler costs only its own event.
 */
#include "pos_application.h"

#include "utils/error_hooks.h"
#include "viewmodels/clean_exit_marker.h"

namespace zolvo {

PosApplication::PosApplication(int& argc, char** argv) : QGuiApplication(argc, argv)
{
    CleanExitMarker::watch(*this);
}

bool PosApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        ErrorHooks::reportUncaught(std::current_exception(), QStringLiteral("event loop"));
        // The event counts as unhandled and the loop carries on.
        return false;
    }
}

} // namespace zolvo
