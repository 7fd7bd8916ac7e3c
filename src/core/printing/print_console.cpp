/*
 * Defines a logging category per printing stage and maps a category back to the prefix that
 * ZOLVO_PRINT_LOG puts at the start of a line.
 */
#include "printing/print_console.h"

#include <cstring>

namespace zolvo {

Q_LOGGING_CATEGORY(lcPrint, "zolvo.print")
Q_LOGGING_CATEGORY(lcEscpos, "zolvo.print.escpos")
Q_LOGGING_CATEGORY(lcTspl, "zolvo.print.tspl")
Q_LOGGING_CATEGORY(lcCanvas, "zolvo.print.canvas")
Q_LOGGING_CATEGORY(lcCounterTicket, "zolvo.print.counterticket")

QString printStagePrefix(const QLoggingCategory& category)
{
    struct Stage
    {
        const QLoggingCategory& category;
        const char* prefix;
    };
    static const Stage stages[] = {{lcPrint(), "[Print] "},
                                   {lcEscpos(), "[ESC/POS] "},
                                   {lcTspl(), "[TSPL] "},
                                   {lcCanvas(), "[Canvas] "},
                                   {lcCounterTicket(), "[CounterTicket] "}};
    for (const Stage& stage : stages) {
        // Compares addresses, not names: each accessor returns the same object on every call.
        if (&stage.category == &category)
            return QString::fromLatin1(stage.prefix);
    }
    // A category outside the table shows its own name, as in "[zolvo.printing] ".
    return QStringLiteral("[%1] ").arg(QString::fromLatin1(category.categoryName()));
}

} // namespace zolvo
