#pragma once

#include "printing/raw_spool_job.h"
#include "printing/transports/printer_transport.h"
#include "printing/transports/tcp_printer_channel.h"
#include "services/printer_settings.h"

#include <chrono>
#include <memory>

namespace zolvo {

namespace platform {
class Spooler;
}

/// Bounds of the delivery roads; tests shorten them.
struct PrintLimits
{
    /// How long a kitchen ticket may take to reach the network once connected.
    std::chrono::milliseconds kitchenSend = TcpSendLimits{}.send;
    /// How long the spooler program may take over one job before it is stopped.
    std::chrono::milliseconds spoolJob = kSpoolJobLimit;
};

/// What a road is chosen for: the printout's station and the printer preferences of the moment.
struct PrinterTarget
{
    enum class Station
    {
        Receipt, // receipts, bills, counter tickets, the test receipt
        Kitchen,
    };
    Station station = Station::Receipt;
    PrinterSettings settings;
};

/// What the roads are built with besides the preferences.
struct PrinterRoadTools
{
    std::shared_ptr<const platform::Spooler> spooler;
    PrintLimits limits;
};

/// The road a job takes: the first of the known roads that takes the target. The spooler road,
/// last, takes every job.
std::unique_ptr<PrinterTransport> choosePrinterRoad(const PrinterTarget& target,
                                                    const PrinterRoadTools& tools);

} // namespace zolvo
