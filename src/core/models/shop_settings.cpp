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
    s.paperWidth = rows::integerOr(row, QStringLiteral("paper_width"), 80);
    s.usdRate = rows::integerOr(row, QStringLiteral("usd_rate"), 0);
    s.thbRate = rows::integerOr(row, QStringLiteral("thb_rate"), 0);
    s.vatEnabled = rows::flag(row, QStringLiteral("vat_enabled"), 0);
    s.taxRate = rows::realOrZero(row, QStringLiteral("tax_rate"));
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
