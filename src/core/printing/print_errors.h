#pragma once

#include "utils/errors.h"

namespace zolvo {

/// A failure raised by the printing subsystem itself (no printer chosen, spooler job refused);
/// a print job shows it as "Exception: " + message.
class PrintError : public Error
{
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("PrintError"); }
};

/// A failure of the machine's own facilities (files, processes, sockets) met while printing;
/// a print job shows its text unchanged.
class PlatformError : public Error
{
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("PlatformError"); }
};

} // namespace zolvo
