#pragma once

#include "printing/transports/printer_transport.h"

#include <chrono>
#include <memory>

namespace zolvo {

struct PrinterRoadTools;
struct PrinterTarget;

namespace platform {
class Spooler;
}

/// The receipt printer installed on this machine, reached as a RAW job through its print spooler.
class SpoolerTransport : public PrinterTransport
{
public:
    SpoolerTransport(std::shared_ptr<const platform::Spooler> spooler, QString printer, QString protocol,
                     std::chrono::milliseconds jobLimit);

    /// The road for every job the other roads do not take: the chosen receipt printer.
    static std::unique_ptr<PrinterTransport> choose(const PrinterTarget& target,
                                                    const PrinterRoadTools& tools);

    QString protocol() const override { return m_protocol; }
    bool isReceiptPrinter() const override { return true; }
    void checkReady() const override;
    QCoro::Task<> send(QByteArray bytes, QString jobName) const override;

private:
    std::shared_ptr<const platform::Spooler> m_spooler;
    QString m_printer;
    QString m_protocol;
    std::chrono::milliseconds m_jobLimit;
};

} // namespace zolvo
