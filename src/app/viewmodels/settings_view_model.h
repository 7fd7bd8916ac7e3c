#pragma once

#include "models/shop_settings.h"
#include "viewmodels/view_model.h"

#include <QImage>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>
#include <optional>

namespace zolvo {

/// The settings page's shop side: the shop details, paper width, VAT, receipt pictures and
/// exchange rates, each card saved on its own button, and a live preview of the receipt these
/// values print. The fields are filled from the stored shop once per opening; edits stay on the
/// screen until their card is saved.
class SettingsViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName WRITE setShopName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString whatsapp READ whatsapp WRITE setWhatsapp NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString receiptFooter READ receiptFooter WRITE setReceiptFooter NOTIFY changed)
    Q_PROPERTY(int paperWidth READ paperWidth WRITE setPaperWidth NOTIFY changed)
    Q_PROPERTY(bool vatEnabled READ vatEnabled WRITE setVatEnabled NOTIFY changed)
    Q_PROPERTY(QString usdRateText READ usdRateText WRITE setUsdRateText NOTIFY changed)
    Q_PROPERTY(QString thbRateText READ thbRateText WRITE setThbRateText NOTIFY changed)
    Q_PROPERTY(QString logoPath READ logoPath NOTIFY changed)
    Q_PROPERTY(QString qrPath READ qrPath NOTIFY changed)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(QUrl qrSource READ qrSource NOTIFY changed)
    Q_PROPERTY(bool savingShop READ savingShop NOTIFY changed)
    Q_PROPERTY(bool savingRates READ savingRates NOTIFY changed)
    Q_PROPERTY(QImage preview READ preview NOTIFY previewChanged)

public:
    static inline const QString kLogoSaved = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກຮູບໂລໂກ້ສຳເລັດ"));
    static inline const QString kQrSaved = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກຮູບ QR ສຳເລັດ"));
    static inline const QString kPictureNotSaved = QStringLiteral(QT_TR_NOOP("ບັນທຶກຮູບບໍ່ສຳເລັດ: "));

    explicit SettingsViewModel(QObject* parent = nullptr);

    bool ready() const;
    QString shopName() const { return m_shopName; }
    void setShopName(const QString& text) { setField(m_shopName, text); }
    QString phone() const { return m_phone; }
    void setPhone(const QString& text) { setField(m_phone, text); }
    QString whatsapp() const { return m_whatsapp; }
    void setWhatsapp(const QString& text) { setField(m_whatsapp, text); }
    QString address() const { return m_address; }
    void setAddress(const QString& text) { setField(m_address, text); }
    QString receiptFooter() const { return m_receiptFooter; }
    void setReceiptFooter(const QString& text) { setField(m_receiptFooter, text); }
    int paperWidth() const { return m_paperWidth; }
    void setPaperWidth(int mm);
    bool vatEnabled() const { return m_vatEnabled; }
    void setVatEnabled(bool on);
    QString usdRateText() const { return m_usdRateText; }
    void setUsdRateText(const QString& text) { setField(m_usdRateText, text); }
    QString thbRateText() const { return m_thbRateText; }
    void setThbRateText(const QString& text) { setField(m_thbRateText, text); }
    QString logoPath() const { return m_logoPath.value_or(QString()); }
    QString qrPath() const { return m_qrPath.value_or(QString()); }
    QUrl logoSource() const;
    QUrl qrSource() const;
    bool savingShop() const { return m_savingShop; }
    bool savingRates() const { return m_savingRates; }
    QImage preview() const { return m_preview; }

    /// The rate fields as they would be saved now.
    qint64 usdRate() const;
    qint64 thbRate() const;

    /// Stores the shop card (details, paper width, VAT, the pictures chosen here); rates stay.
    Q_INVOKABLE void saveShopInfo();
    /// Stores the two rates; everything else stays as stored.
    Q_INVOKABLE void saveRates();
    /// Checks and copies a chosen picture into the picture folder, stores it as the shop's "logo"
    /// or "qr" picture at once and shows it on its tile. A file that is no usable picture, or a
    /// copy or store that fails, leaves the tile and the shop as they were and says why in red.
    Q_INVOKABLE void pickImage(const QString& kind, const QUrl& file);

signals:
    void changed();
    void previewChanged();

protected:
    void contextReady() override;

private:
    void hydrate();
    void setField(QString& field, const QString& text);
    void schedulePreview();
    void renderPreview();

    bool m_filled = false;
    QString m_shopName;
    QString m_phone;
    QString m_whatsapp;
    QString m_address;
    QString m_receiptFooter;
    int m_paperWidth = 80;
    bool m_vatEnabled = false;
    QString m_usdRateText;
    QString m_thbRateText;
    std::optional<QString> m_logoPath;
    std::optional<QString> m_qrPath;
    bool m_savingShop = false;
    bool m_savingRates = false;
    QImage m_preview;
    QTimer m_previewTimer;
};

} // namespace zolvo
