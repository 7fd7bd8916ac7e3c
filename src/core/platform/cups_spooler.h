#pragma once

#include "platform/spooler.h"

namespace zolvo::platform {

/// The Linux road: CUPS. Printers come from `lpstat -e`; a job runs `lp -d NAME -o raw FILE`, so
/// the queue passes the bytes to the printer untouched. Honours CUPS_SERVER like every CUPS client.
class CupsSpooler : public Spooler
{
public:
    QCoro::Task<QStringList> installedPrinters() const override;
    QByteArray helperFileContent() const override { return {}; }
    QString helperFileSuffix() const override { return {}; }
    SpoolCommand jobCommand(const QString& printer, const QString& dataFile,
                            const QString& helperFile) const override;
    QCoro::Task<QString> probeSystemInfo() const override;
    QString errorLogHead(const QString& printer, const QString& dataFile,
                         const QString& helperFile) const override;
};

} // namespace zolvo::platform
