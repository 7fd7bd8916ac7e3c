#pragma once

#include "services/printer_settings.h"

#include <memory>
#include <optional>

namespace zolvo {

/// Where print jobs get the printer preferences from. The application context holds one and hands
/// it to the print service: the user's preference store in the program, a fixed value in tools and
/// tests. Jobs never open a preference store of their own.
class PrinterPreferences
{
public:
    /// The user's preference store; each job reads it, so a saved change applies to the next one.
    static std::shared_ptr<PrinterPreferences> userStore();
    /// Preferences held in memory only: save() changes them for the next job and stores nothing.
    static std::shared_ptr<PrinterPreferences> fixed(PrinterSettings settings);

    /// The preferences a job starting now uses.
    PrinterSettings current() const;
    /// Makes `settings` the preferences of the next jobs (and stores them, for the user's store).
    void save(const PrinterSettings& settings);

private:
    explicit PrinterPreferences(std::optional<PrinterSettings> fixed) : m_fixed(std::move(fixed)) {}

    std::optional<PrinterSettings> m_fixed; // empty: the user's preference store
};

} // namespace zolvo
