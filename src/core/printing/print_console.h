#pragma once

#include <QLoggingCategory>
#include <QString>

namespace zolvo {

// One category per printing stage. Each owns the console prefix its lines start with, so a line
// reads exactly as the stage has always written it, and QT_LOGGING_RULES can silence a stage
// ("zolvo.print.canvas.debug=false") or all of printing ("zolvo.print*.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcPrint)         // "[Print] ": jobs and their delivery
Q_DECLARE_LOGGING_CATEGORY(lcEscpos)        // "[ESC/POS] ": the raster encoder
Q_DECLARE_LOGGING_CATEGORY(lcTspl)          // "[TSPL] ": the label encoder
Q_DECLARE_LOGGING_CATEGORY(lcCanvas)        // "[Canvas] ": the receipt drawing
Q_DECLARE_LOGGING_CATEGORY(lcCounterTicket) // "[CounterTicket] ": the counter ticket drawing

/// The console prefix of a printing stage's category, e.g. "[ESC/POS] " for lcEscpos.
QString printStagePrefix(const QLoggingCategory& category);

} // namespace zolvo

/// A debug line of a printing stage, written only while the stage's category is on: no quotes, no
/// automatic spaces, the stage's prefix first. The line goes out uncategorised so that the
/// console shows exactly "[ESC/POS] ..." under Qt's default message pattern.
#define ZOLVO_PRINT_LOG(category)                                                                            \
    for (bool zolvoPrintLogOn = category().isDebugEnabled(); zolvoPrintLogOn; zolvoPrintLogOn = false)       \
    QMessageLogger().debug().noquote().nospace() << ::zolvo::printStagePrefix(category())
