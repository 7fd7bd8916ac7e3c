#pragma once

#include <QString>
#include <optional>

namespace zolvo {

/// Reads a record id given as text: an optional sign followed by ASCII digits that fit in 64 bits.
/// Anything else (blanks, letters, an empty text) is not an id.
std::optional<qint64> parseDecimalId(const QString& text);

} // namespace zolvo
