#pragma once

#include <QString>

namespace zolvo {

/// The calling thread's stack as text, one frame a line; skips the given number of innermost frames.
QString currentStackTrace(int skipFrames = 0);

/// A readable name for a mangled type name (as typeid().name() gives it).
QString demangledTypeName(const char* mangled);

} // namespace zolvo
