#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace zolvo {

/// One road a finished print stream takes to a printer (the machine's spooler, a network socket, …).
/// A road is built for one job from the printer preferences and knows which printer language its
/// printer speaks; it never draws or encodes.
class PrinterTransport
{
public:
    virtual ~PrinterTransport() = default;

    /// The printer language the stream must be in: PrinterSettings::kEscpos or kTspl.
    virtual QString protocol() const = 0;
    /// True when this road ends at the receipt printer (a kitchen ticket printed there says so).
    virtual bool isReceiptPrinter() const = 0;
    /// Throws PrintError when the road cannot take a job at all (no printer chosen). Cheap: it
    /// runs before the printout is drawn, so a refused job costs nothing.
    virtual void checkReady() const {}
    /// Hands all `bytes` of the job `jobName` to the printer. Throws PrintError when the printing
    /// subsystem refuses (no printer chosen, job refused), PlatformError when the machine fails.
    virtual QCoro::Task<> send(QByteArray bytes, QString jobName) const = 0;
};

} // namespace zolvo
