#include "printing/print_console.h"

namespace zolvo {

Q_LOGGING_CATEGORY(lcPrintJob, "zolvo.print.job")

} // namespace zolvo
