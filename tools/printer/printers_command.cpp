// printers: the names of the printers installed on this machine, one per line.
#include "await_task.h"
#include "command.h"
#include "platform/spooler.h"
#include "services/print_service.h"

#include <QTextStream>

namespace zolvo::tool {

int runPrinters(const QStringList& args)
{
    const ParsedArgs parsed(args, {});
    parsed.expectPositionals(0, QStringLiteral("nothing"));
    QStringList names;
    try {
        const PrintService printing(platform::systemSpooler(), PrinterPreferences::userStore());
        names = awaitTask(printing.installedPrinters());
    } catch (const std::exception& e) {
        throw CommandFailed(QString::fromUtf8(e.what()));
    }
    QTextStream out(stdout);
    for (const QString& name : names)
        out << name << '\n';
    return kExitOk;
}

} // namespace zolvo::tool
