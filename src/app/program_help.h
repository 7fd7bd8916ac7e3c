#pragma once

#include "utils/program_info.h"

namespace zolvo {

/// What `zolvo-lite --help` and `--version` answer; the installed manual page is made from the
/// same text.
extern const ProgramInfo kZolvoLiteInfo;

} // namespace zolvo
