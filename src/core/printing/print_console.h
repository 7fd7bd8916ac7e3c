#pragma once

#include <QLoggingCategory>

namespace zolvo {

/// Diagnostics of print jobs and their delivery; every line carries its stage prefix ("[Print] ").
Q_DECLARE_LOGGING_CATEGORY(lcPrintJob)

} // namespace zolvo
