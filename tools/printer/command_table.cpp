/*
 * Holds the one list of subcommands, from which the program both dispatches by name and builds its
 * synopsis. A new command needs its entry point declared here and a row in the table.
 */
#include "command.h"

namespace zolvo::tool {

// Entry points, one per file.
int runRender(const QStringList& args);
int runEncode(const QStringList& args);
int runPrinters(const QStringList& args);
int runSend(const QStringList& args);
int runTestConnection(const QStringList& args);

const QList<Command>& commands()
{
    // Built on the first call and kept, so the returned reference stays valid. In a usage text, a
    // line after "\n" that starts with a blank is shown as a continuation; any other line gets the
    // program name in front.
    static const QList<Command> table = {
        {"render",
         "render test-receipt [--paper 58|76|80] [--vat] [--usd N] [--thb N] [--logo FILE] [--qr FILE]\n"
         "    [--shop NAME] [--phone T] [--whatsapp T] [--item \"NAME;QTY;PRICE\"]... "
         "[--share \"INDEX/COUNT;AMOUNT\"] -o OUT.png\n"
         "render kitchen-sample|counter-sample|move-note-sample -o OUT.png",
         runRender},
        {"encode",
         "encode escpos IN.png -o OUT.bin\n"
         "encode tspl IN.png --paper MM -o OUT.bin",
         runEncode},
        {"printers", "printers", runPrinters},
        {"send",
         "send --printer NAME FILE\n"
         "send --tcp HOST:PORT FILE",
         runSend},
        {"test-connection", "test-connection HOST:PORT", runTestConnection},
    };
    return table;
}

} // namespace zolvo::tool
