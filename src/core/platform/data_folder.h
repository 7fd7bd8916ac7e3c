#pragma once

#include <QString>

namespace zolvo::platform {

/// The per-user roaming folder the data folder lives in, or an empty text when none can be
/// determined. APPDATA wins when it is set and non-empty (Windows, and tests everywhere); on
/// Linux the XDG data home stands in for it.
QString roamingDataFolder();

} // namespace zolvo::platform
