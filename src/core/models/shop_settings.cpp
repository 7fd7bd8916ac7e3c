#include "models/shop_settings.h"

#include "models/row_reader.h"

namespace zolvo {

ShopSettings ShopSettings::fromRow(const Row& row)
{
    ShopSettings s;
    s.shopName = rows::text(row, QStringLiteral("name"));
    s.phone = rows::optionalText(row, QStringLiteral("phone"));
    s.whatsapp = rows::optionalText(row, QStringLiteral("whatsapp"));
    s.address = rows::optionalText(row, QStringLiteral("address"));
    s.logoUrl = rows::optionalText(row, QStringLiteral("logo_path"));
    s.qrUrl = rows::optionalText(row, QStringLiteral("qr_image_path"));
    s.receiptFooter = rows::optionalText(row, QStringLiteral("receipt_footer"));
    // A start must not end on a rate typed into the file by hand: the defaults stand in (a rate
    // of 0 turns that currency off at the till) and the owner is told which values were bad.
    constexpr qint64 kMaxRate = qint64(InputBounds::kMaxAmount);
    const auto setting = [&row, &s](const char* column, qint64 fallback, qint64 high) {
        return rows::checkedInteger(row, QString::fromLatin1(column), fallback, 0, high, s.badValues);
    };
    s.paperWidth = setting("paper_width", 80, 1000);
    s.usdRate = setting("usd_rate", 0, kMaxRate);
    s.thbRate = setting("thb_rate", 0, kMaxRate);
    s.vatEnabled = setting("vat_enabled", 0, 1) == 1;
    s.taxRate = rows::amount(row, QStringLiteral("tax_rate"), s.badValues, 100);
    s.printerConfigJson = rows::optionalText(row, QStringLiteral("printer_config_json"));
    return s;
}

ShopSettings ShopSettings::copyWith(const ShopSettingsChanges& c) const
{
    ShopSettings s = *this;
    if (c.shopName)
        s.shopName = *c.shopName;
    if (c.phone)
        s.phone = c.phone;
    if (c.whatsapp)
        s.whatsapp = c.whatsapp;
    if (c.address)
        s.address = c.address;
    if (c.logoUrl)
        s.logoUrl = c.logoUrl;
    if (c.qrUrl)
        s.qrUrl = c.qrUrl;
    if (c.receiptFooter)
        s.receiptFooter = c.receiptFooter;
    if (c.paperWidth)
        s.paperWidth = *c.paperWidth;
    if (c.usdRate)
        s.usdRate = *c.usdRate;
    if (c.thbRate)
        s.thbRate = *c.thbRate;
    if (c.vatEnabled)
        s.vatEnabled = *c.vatEnabled;
    return s;
}

} // namespace zolvo
