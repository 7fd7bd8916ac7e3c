/*
 * Keeps the shop's single settings row, id 1, together with a copy in memory that the rest of the
 * program reads. Loading replaces the copy from the database; saving cleans the texts, writes the
 * row and only then replaces the copy. Both end with the changed signal, emitted after the copy is
 * in place, so a directly connected listener that reads the settings gets the new ones. Until the
 * first load the copy is empty.
 */
#include "services/shop_settings_service.h"

#include "db/database.h"
#include "services/input_bounds.h"
#include "services/picture_store.h"
#include "utils/time_util.h"

namespace zolvo {

namespace {
// Binds an unset text as SQL NULL, which keeps a field that was never given distinct from one
// given as empty text.
QVariant optionalValue(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

ShopSettingsService::ShopSettingsService(Database& db, QObject* parent) : QObject(parent), m_db(db) {}

void ShopSettingsService::load()
{
    const auto row = m_db.queryOne(QStringLiteral("SELECT * FROM shop WHERE id = 1 LIMIT 1"));
    // A missing row also clears a copy held from an earlier load, so the settings never outlive
    // the row they came from.
    m_settings = row ? std::optional<ShopSettings>(ShopSettings::fromRow(*row)) : std::nullopt;
    if (m_settings) {
        // The picture columns are turned into local paths for use in memory. updateSettings passes
        // them through PictureStore::storedValue on the way back, so the text in the copy and the
        // text in the column need not be the same.
        PictureStore pictures(m_db);
        m_settings->logoUrl = pictures.localPath(m_settings->logoUrl);
        m_settings->qrUrl = pictures.localPath(m_settings->qrUrl);
    }
    // Emitted without a row too, so listeners learn that there are no settings.
    emit changed();
}

void ShopSettingsService::updateSettings(const ShopSettings& given)
{
    // One-line fields print on one line of the receipt: line breaks typed or pasted into them
    // would run the text together on paper.
    ShopSettings s = given;
    s.shopName =
        InputBounds::singleLine(s.shopName, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຊື່ຮ້ານ")));
    // Cleans the field in place and leaves an unset one unset, so it is still written as NULL. The
    // second argument names the field for InputBounds.
    const auto oneLine = [](std::optional<QString>& field, const QString& what) {
        if (field)
            field = InputBounds::singleLine(*field, what);
    };
    const auto lines = [](std::optional<QString>& field, const QString& what) {
        if (field)
            field = InputBounds::multiLine(*field, what);
    };
    oneLine(s.phone, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເບີໂທ")));
    oneLine(s.whatsapp, QStringLiteral("WhatsApp"));
    // Address and footer may span several lines, so they take the multi-line rule.
    lines(s.address, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ທີ່ຢູ່")));
    lines(s.receiptFooter, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຂໍ້ຄວາມທ້າຍໃບບິນ")));

    // The order must match the placeholders of the UPDATE and, after the literal id, those of the
    // INSERT below; a new column has to be added at the same position in all three. The time stays
    // last because the INSERT reuses it through values.last().
    const QVariantList values = {s.shopName,
                                 optionalValue(s.phone),
                                 optionalValue(s.whatsapp),
                                 optionalValue(s.address),
                                 optionalValue(PictureStore::storedValue(s.logoUrl)),
                                 optionalValue(PictureStore::storedValue(s.qrUrl)),
                                 optionalValue(s.receiptFooter),
                                 s.paperWidth,
                                 s.usdRate,
                                 s.thbRate,
                                 s.vatEnabled ? 1 : 0,
                                 s.taxRate,
                                 optionalValue(s.printerConfigJson),
                                 localNowText()};

    // Starts after all the cleaning, so a text refused by InputBounds never opens a transaction.
    // It spans both statements, so the update that found no row and the insert that follows count
    // as one write.
    Transaction tx(m_db);
    const int changedRows = m_db.execute(QStringLiteral("UPDATE shop SET "
                                                        "name                = ?, "
                                                        "phone               = ?, "
                                                        "whatsapp            = ?, "
                                                        "address             = ?, "
                                                        "logo_path           = ?, "
                                                        "qr_image_path       = ?, "
                                                        "receipt_footer      = ?, "
                                                        "paper_width         = ?, "
                                                        "usd_rate            = ?, "
                                                        "thb_rate            = ?, "
                                                        "vat_enabled         = ?, "
                                                        "tax_rate            = ?, "
                                                        "printer_config_json = ?, "
                                                        "updated_at          = ? "
                                                        "WHERE id = 1"),
                                         values);
    // Zero changed rows means that row 1 does not exist yet.
    if (changedRows == 0) {
        // Without the row the owner's changes would live only until the next start.
        QVariantList insertValues = values;
        // Brings the 14 values to the 15 placeholders of the INSERT, giving a new row the same
        // time in updated_at and created_at.
        insertValues << values.last(); // created_at
        m_db.execute(
            QStringLiteral("INSERT INTO shop (id, name, phone, whatsapp, address, logo_path, qr_image_path, "
                           "receipt_footer, paper_width, usd_rate, thb_rate, vat_enabled, tax_rate, "
                           "printer_config_json, updated_at, created_at) "
                           "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            insertValues);
    }
    tx.commit();

    // Set only after the commit, so an error thrown by the write leaves the old copy standing. It
    // takes the cleaned texts rather than those passed in, so memory agrees with the row without
    // another load.
    m_settings = s;
    m_settings->badValues.clear(); // every column now holds what was just written
    emit changed();
}

// Only stores the picture; neither the shop row nor the copy in memory changes. The returned path
// takes effect once the caller puts it into the settings and passes them to updateSettings.
QString ShopSettingsService::saveImageFile(const QString& sourcePath, const QString& prefix)
{
    return PictureStore(m_db).keep(sourcePath, prefix);
}

} // namespace zolvo
