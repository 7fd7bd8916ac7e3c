#include "viewmodels/settings_form.h"

#include "services/printer_settings.h"

namespace zolvo::settings_form {

qint64 parseRate(const QString& text)
{
    bool ok = false;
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
    return ok && port >= 1 && port <= 65535 ? port : PrinterSettings::kDefaultKitchenPort;
}

QString kitchenSubtitle(bool enabled, const QString& hostField, const QString& portField)
{
    if (!enabled)
        return QStringLiteral("ປິດ → ສ່ົງໃບສັ່ງຄົວໄປເຄື່ອງດຽວກັບໜ້າຮ້ານ");
    return QStringLiteral("ສ່ົງໃບສັ່ງຄົວໄປ ") +
           (hostField.isEmpty() ? QStringLiteral("(ຍັງບໍ່ໄດ້ຕັ້ງ IP)") : hostField + u':' + portField);
}

QString missingPrinterWarning(const QString& printerName)
{
    return QStringLiteral("⚠ ເຄື່ອງພິມ ") + u'"' + printerName + u'"' +
           QStringLiteral(" ບໍ່ຢູ່ໃນລະບົບແລ້ວ (ອາດຖືກຕິດຕັ້ງໃໝ່ ຫລື ປ່ຽນຊື່) — ກະລຸນາເລືອກໃໝ່ ແລະ ບັນທຶກ");
}

} // namespace zolvo::settings_form
