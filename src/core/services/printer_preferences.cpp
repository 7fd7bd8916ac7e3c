/*
 * Serves printer preferences from the user's store or from memory; whether m_fixed holds a value
 * decides this for both reading and saving.
 */
#include "services/printer_preferences.h"

namespace zolvo {

std::shared_ptr<PrinterPreferences> PrinterPreferences::userStore()
{
    return std::shared_ptr<PrinterPreferences>(new PrinterPreferences(std::nullopt));
}

std::shared_ptr<PrinterPreferences> PrinterPreferences::fixed(PrinterSettings settings)
{
    return std::shared_ptr<PrinterPreferences>(new PrinterPreferences(std::move(settings)));
}

PrinterSettings PrinterPreferences::current() const
{
    return m_fixed ? *m_fixed : PrinterSettings::load();
}

void PrinterPreferences::save(const PrinterSettings& settings)
{
    if (m_fixed) {
        m_fixed = settings;
        // Trimmed as PrinterSettings does when storing, so both modes give back the same host.
        m_fixed->kitchenHost = settings.kitchenHost.trimmed();
        return;
    }
    settings.save();
}

} // namespace zolvo
