#include "platform/spooler.h"

#include "platform/cups_spooler.h"
#include "platform/powershell_spooler.h"

namespace zolvo::platform {

namespace {
std::shared_ptr<const Spooler>& overrideSlot()
{
    static std::shared_ptr<const Spooler> slot;
    return slot;
}
} // namespace

std::shared_ptr<const Spooler> systemSpooler()
{
    if (const auto& replaced = overrideSlot())
        return replaced;
#if defined(Q_OS_WIN)
    static const auto spooler = std::make_shared<const PowerShellSpooler>();
#else
    static const auto spooler = std::make_shared<const CupsSpooler>();
#endif
    return spooler;
}

void setSpoolerOverride(std::shared_ptr<const Spooler> spooler)
{
    overrideSlot() = std::move(spooler);
}

QStringList printerNamesFromListing(const QString& output)
{
    QStringList names;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace zolvo::platform
