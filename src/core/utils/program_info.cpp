#include "utils/program_info.h"

#include <cstdio>
#include <cstring>

// Set by the build for this file alone, so a new version recompiles one file.
#ifndef ZOLVO_VERSION
#error "ZOLVO_VERSION must be defined by the build"
#endif

namespace zolvo {

const char* programVersion()
{
    return ZOLVO_VERSION;
}

std::optional<int> answerInfoOption(int argc, char** argv, const ProgramInfo& info)
{
    if (argc != 2)
        return std::nullopt;
    const char* option = argv[1];
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
        std::fputs(info.helpText, stdout);
        return 0;
    }
    if (std::strcmp(option, "--version") == 0) {
        std::printf("%s %s\n", info.name, programVersion());
        return 0;
    }
    return std::nullopt;
}

} // namespace zolvo
