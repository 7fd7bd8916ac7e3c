/*
 * Turns the settings fields' raw text into numbers and back, and builds two translated lines for
 * the printing card, all without state of its own.
 */
#include "viewmodels/settings_form.h"

#include "services/printer_settings.h"

#include <QCoreApplication>

namespace zolvo::settings_form {

qint64 parseRate(const QString& text)
{
    bool ok = false;
    // "21,500" gives 21500; "1.5" or a number too big for 64 bits clears `ok` and gives 0, which
    // rateFieldText shows as an empty field.
    const qint64 rate = QString(text).remove(u',').toLongLong(&ok, 10);
    return ok ? rate : 0;
}

QString rateFieldText(qint64 rate)
{
    return rate == 0 ? QString() : QString::number(rate);
}

int parsePort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    // " 9101 " gives 9101, while "70000" parses but fails the range check and gives the default
    // port.
    return ok && port >= 1 && port <= 65535 ? port : PrinterSettings::kDefaultKitchenPort;
}

QString kitchenSubtitle(bool enabled, const QString& hostField, const QString& portField)
{
    if (!enabled)
        return QCoreApplication::translate("zolvo::SettingsForm", "ປິດ → ສ່ົງໃບສັ່ງຄົວໄປເຄື່ອງດຽວກັບໜ້າຮ້ານ");
    // Host and port appear as typed, before any trimming or range check.
    return QCoreApplication::translate("zolvo::SettingsForm", "ສ່ົງໃບສັ່ງຄົວໄປ ") +
           (hostField.isEmpty() ? QCoreApplication::translate("zolvo::SettingsForm", "(ຍັງບໍ່ໄດ້ຕັ້ງ IP)")
                                : hostField + u':' + portField);
}

QString missingPrinterWarning(const QString& printerName)
{
    return QCoreApplication::translate("zolvo::SettingsForm", "⚠ ເຄື່ອງພິມ ") + u'"' + printerName + u'"' +
           QCoreApplication::translate("zolvo::SettingsForm",
                                       " ບໍ່ຢູ່ໃນລະບົບແລ້ວ (ອາດຖືກຕິດຕັ້ງໃໝ່ ຫລື ປ່ຽນຊື່) — ກະລຸນາເລືອກໃໝ່ ແລະ ບັນທຶກ");
}

} // namespace zolvo::settings_form
