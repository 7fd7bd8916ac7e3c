#include "printing/transports/printer_roads.h"

#include "printing/transports/spooler_transport.h"
#include "printing/transports/tcp_transport.h"

#include <array>

namespace zolvo {

namespace {

using RoadChooser = std::unique_ptr<PrinterTransport> (*)(const PrinterTarget&, const PrinterRoadTools&);

// Asked in order; a road answers null for a target it does not serve. A new road is one class with
// a static choose() and one line here, above the spooler road.
constexpr std::array kRoads = {
    RoadChooser{&TcpTransport::choose},
    RoadChooser{&SpoolerTransport::choose},
};

} // namespace

std::unique_ptr<PrinterTransport> choosePrinterRoad(const PrinterTarget& target,
                                                    const PrinterRoadTools& tools)
{
    for (const RoadChooser choose : kRoads)
        if (std::unique_ptr<PrinterTransport> road = choose(target, tools))
            return road;
    return nullptr; // unreachable: the spooler road takes every target
}

} // namespace zolvo
