#pragma once

#include "platform/spooler.h"

namespace zolvo::platform {

/// The Windows road: a short-lived Windows PowerShell ("powershell" on the search path) runs our
/// own script, which hands the data file to the spooler through winspool as one RAW document.
/// The printer name and file path travel as separate arguments, never inside the script text.
class PowerShellSpooler : public Spooler
{
public:
    /// The spooler script (LF line ends, no byte order mark).
    static const QString& scriptText();
    /// The expression the probe evaluates: code page, culture and PowerShell version.
    static const QString& probeExpression();

    QCoro::Task<QStringList> installedPrinters() const override;
    QByteArray helperFileContent() const override;
    QString helperFileSuffix() const override { return QStringLiteral(".ps1"); }
    SpoolCommand jobCommand(const QString& printer, const QString& dataFile,
                            const QString& helperFile) const override;
    QCoro::Task<QString> probeSystemInfo() const override;
    QString errorLogHead(const QString& printer, const QString& dataFile,
                         const QString& helperFile) const override;
};

} // namespace zolvo::platform
