#pragma once

#include <QString>
#include <QtGlobal>

namespace zolvo::settings_form {

/// A rate field as stored: thousands commas dropped, then a whole decimal number; anything else
/// (empty, decimals, letters) is 0, which leaves that currency off the receipt.
qint64 parseRate(const QString& text);

/// A rate as its field shows it: empty for 0.
QString rateFieldText(qint64 rate);

/// A port field trimmed and read as a whole decimal number; 9100 when that fails or the number
/// is no TCP port (1 to 65535), so a mistyped port never wraps round to another one.
int parsePort(const QString& text);

/// The line under the kitchen printer switch, following the fields as they are typed.
QString kitchenSubtitle(bool enabled, const QString& hostField, const QString& portField);

/// The warning for a saved receipt printer that is no longer installed.
QString missingPrinterWarning(const QString& printerName);

} // namespace zolvo::settings_form
