#pragma once

#include <QString>
#include <optional>

namespace zolvo {

/// The outcome of a print job; print jobs report through it and never throw.
struct PrintResult
{
    bool success = false;
    QString message;              // the Lao success text, or the failure's text
    std::optional<double> change; // from a receipt with cash: the change printed, when 1 kip or more
};

} // namespace zolvo
