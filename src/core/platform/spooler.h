#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>

namespace zolvo::platform {

/// A program and its arguments, each passed to the child as one argument (no shell).
struct SpoolCommand
{
    QString program;
    QStringList arguments;
};

/// The machine's print spooler: which printers are installed and how a RAW job reaches one of
/// them. One implementation per operating system; the job contract around it (temporary files,
/// exit code, error log) is the same for all.
class Spooler
{
public:
    virtual ~Spooler() = default;

    /// Names of the installed printers, in the spooler's order. Throws PlatformError.
    virtual QCoro::Task<QStringList> installedPrinters() const = 0;

    /// Content of the helper file written beside the data file, or empty when the road needs none.
    virtual QByteArray helperFileContent() const = 0;
    /// File name suffix of the helper file (".ps1").
    virtual QString helperFileSuffix() const = 0;

    /// The command that spools the data file on the named printer; a zero exit code means spooled.
    virtual SpoolCommand jobCommand(const QString& printer, const QString& dataFile,
                                    const QString& helperFile) const = 0;

    /// One line describing the spooler's setting (versions, code page, locale) for the error log;
    /// "(probe failed)" when it cannot be found out. Never throws.
    virtual QCoro::Task<QString> probeSystemInfo() const = 0;

    /// The last lines of an error-log block before its end line: a heading and what ran.
    virtual QString errorLogHead(const QString& printer, const QString& dataFile,
                                 const QString& helperFile) const = 0;
};

/// The spooler road of this operating system: PowerShell on Windows, CUPS elsewhere.
std::shared_ptr<const Spooler> systemSpooler();

/// The printer names in a listing tool's output: one a line, blanks trimmed, empty lines skipped.
QStringList printerNamesFromListing(const QString& output);

} // namespace zolvo::platform
