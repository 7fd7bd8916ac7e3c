/*
 * Defines the category lcPrinting, which a "zolvo.print*" logging rule also matches.
 */
#include "printing/printing_log.h"

namespace zolvo {

Q_LOGGING_CATEGORY(lcPrinting, "zolvo.printing")

} // namespace zolvo
