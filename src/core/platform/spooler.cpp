/*
 * Chooses the spooler class at compile time, shares one instance of it among callers, and parses
 * printer listings.
 */
#include "platform/spooler.h"

#include "platform/cups_spooler.h"
#include "platform/powershell_spooler.h"

namespace zolvo::platform {

std::shared_ptr<const Spooler> systemSpooler()
{
#if defined(Q_OS_WIN)
    static const auto spooler = std::make_shared<const PowerShellSpooler>();
#else
    static const auto spooler = std::make_shared<const CupsSpooler>();
#endif
    return spooler;
}

QStringList printerNamesFromListing(const QString& output)
{
    QStringList names;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // Trimming also drops the '\r' a CRLF listing leaves: "A\r\n\r\nB" gives "A" and "B".
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace zolvo::platform
