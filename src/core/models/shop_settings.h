#pragma once

#include "db/database.h"

#include <QString>
#include <optional>

namespace zolvo {

struct ShopSettingsChanges;

/// The shop row as the program uses it.
struct ShopSettings
{
    QString shopName;
    std::optional<QString> phone;
    std::optional<QString> whatsapp;
    std::optional<QString> address;
    std::optional<QString> logoUrl;
    std::optional<QString> qrUrl;
    std::optional<QString> receiptFooter;
    qint64 paperWidth = 80;
    qint64 usdRate = 0;
    qint64 thbRate = 0;
    bool vatEnabled = false;
    double taxRate = 0;                       // carried, never used
    std::optional<QString> printerConfigJson; // carried, never used
    /// Columns whose stored number could not be used: their defaults above stand in until the
    /// owner saves the settings again.
    QStringList badValues;

    static ShopSettings fromRow(const Row& row);
    /// A copy in which every given value replaces the current one; taxRate and
    /// printerConfigJson always stay.
    ShopSettings copyWith(const ShopSettingsChanges& changes) const;
    bool operator==(const ShopSettings&) const = default;
};

/// The values copyWith may replace; an unset one keeps the current value.
struct ShopSettingsChanges
{
    std::optional<QString> shopName;
    std::optional<QString> phone;
    std::optional<QString> whatsapp;
    std::optional<QString> address;
    std::optional<QString> logoUrl;
    std::optional<QString> qrUrl;
    std::optional<QString> receiptFooter;
    std::optional<qint64> paperWidth;
    std::optional<qint64> usdRate;
    std::optional<qint64> thbRate;
    std::optional<bool> vatEnabled;
};

} // namespace zolvo
