#pragma once

#include <optional>

namespace zolvo {

/// The version every executable reports: the project version the build was configured with.
const char* programVersion();

/// The texts an executable answers `--help` and `--version` with.
struct ProgramInfo
{
    const char* name;     ///< the executable's name, e.g. "zolvo-db"
    const char* helpText; ///< the manual-page-style help (NAME, SYNOPSIS, ... sections)
};

/// Answers a lone `--help`/`-h` (the help text) or `--version` ("NAME VERSION") on stdout and
/// returns the exit code 0; nullopt for any other command line. Runs before any Qt application
/// object exists, so neither needs a display, a data folder or the single-instance lock.
std::optional<int> answerInfoOption(int argc, char** argv, const ProgramInfo& info);

} // namespace zolvo
