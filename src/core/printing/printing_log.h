#pragma once

#include <QLoggingCategory>

namespace zolvo {

/// Console diagnostics of the printing subsystem; each line carries its stage prefix ("[Canvas] " …).
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

} // namespace zolvo
