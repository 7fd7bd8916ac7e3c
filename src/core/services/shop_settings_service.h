#pragma once

#include "models/shop_settings.h"

#include <QObject>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// Holds the shop's settings for the whole run and notifies after every change.
class ShopSettingsService : public QObject
{
    Q_OBJECT

public:
    explicit ShopSettingsService(Database& db, QObject* parent = nullptr);

    /// The current settings; absent until loaded or when the database has no shop row.
    const std::optional<ShopSettings>& settings() const { return m_settings; }
    /// Reads the shop row and notifies.
    void load();
    /// Writes every field to the shop row (creating row 1 when it is missing), keeps the record
    /// and notifies. A failed write changes nothing and notifies nobody.
    void updateSettings(const ShopSettings& settings);
    /// Keeps a receipt picture (see PictureStore::keep; on the file it is copied as
    /// "<prefix>_<ms><ext>") and returns the local path to save.
    QString saveImageFile(const QString& sourcePath, const QString& prefix);

signals:
    /// Emitted after every load and every saved change.
    void changed();

private:
    Database& m_db;
    std::optional<ShopSettings> m_settings;
};

} // namespace zolvo
