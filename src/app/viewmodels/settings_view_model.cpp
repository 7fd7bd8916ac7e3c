/*
 * Holds the shop card's editable fields, filled once from the stored settings, and redraws a
 * sample receipt from them. Edits go through setters that emit changed() and restart a short
 * timer, whose timeout renders the preview. Nothing typed reaches the store until saveShopInfo or
 * saveRates runs, and each of these writes only its own group of fields over the stored settings.
 * A picked picture is the exception and is stored immediately.
 */
#include "viewmodels/settings_view_model.h"

#include "app_context.h"
#include "printing/print_samples.h"
#include "printing/receipt_renderer.h"
#include "services/picture_check.h"
#include "services/readable_errors.h"
#include "services/shop_settings_service.h"
#include "utils/errors.h"
#include "viewmodels/screen_text.h"
#include "viewmodels/settings_form.h"

namespace zolvo {

namespace {
// Typing redraws the preview once the keys pause, not on every key.
constexpr int kPreviewDelayMs = 120;

// An unset path and an empty one both give an empty URL, so callers need not tell them apart.
QUrl pictureUrl(const std::optional<QString>& path)
{
    return path && !path->isEmpty() ? QUrl::fromLocalFile(*path) : QUrl();
}
} // namespace

SettingsViewModel::SettingsViewModel(QObject* parent) : ViewModel(parent)
{
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(kPreviewDelayMs);
    connect(&m_previewTimer, &QTimer::timeout, this, &SettingsViewModel::renderPreview);
}

// Connects before the first hydrate(): if the settings are not loaded yet, that call does nothing
// and a later change signal fills the fields.
void SettingsViewModel::contextReady()
{
    // Later changes of the stored shop redraw the page but never refill fields being edited.
    connect(&app().shopSettings(), &ShopSettingsService::changed, this, [this] {
        hydrate();
        emit changed();
    });
    hydrate();
    emit changed();
}

bool SettingsViewModel::ready() const
{
    return hasContext() && app().shopSettings().settings().has_value();
}

void SettingsViewModel::hydrate()
{
    // m_filled makes this a one-time fill; without it, a stored change, such as one made by a save
    // here, would overwrite text still being typed in another field.
    if (m_filled || !ready())
        return;
    const ShopSettings& shop = *app().shopSettings().settings();
    m_filled = true;
    m_shopName = shop.shopName;
    m_phone = shop.phone.value_or(QString());
    m_whatsapp = shop.whatsapp.value_or(QString());
    m_address = shop.address.value_or(QString());
    m_receiptFooter = shop.receiptFooter.value_or(QString());
    m_usdRateText = settings_form::rateFieldText(shop.usdRate);
    m_thbRateText = settings_form::rateFieldText(shop.thbRate);
    m_paperWidth = int(shop.paperWidth);
    m_vatEnabled = shop.vatEnabled;
    m_logoPath = shop.logoUrl;
    m_qrPath = shop.qrUrl;
    renderPreview();
}

// `field` refers to the member being edited. Setting the same text again stops here, so it neither
// emits changed() nor restarts the preview timer.
void SettingsViewModel::setField(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    emit changed();
    schedulePreview();
}

void SettingsViewModel::setPaperWidth(int mm)
{
    // Only 58, 76 and 80 are accepted; any other width is ignored and the current one stays.
    if (mm == m_paperWidth || (mm != 58 && mm != 76 && mm != 80))
        return;
    m_paperWidth = mm;
    emit changed();
    schedulePreview();
}

void SettingsViewModel::setVatEnabled(bool on)
{
    if (on == m_vatEnabled)
        return;
    m_vatEnabled = on;
    emit changed();
    schedulePreview();
}

QUrl SettingsViewModel::logoSource() const
{
    return pictureUrl(m_logoPath);
}

QUrl SettingsViewModel::qrSource() const
{
    return pictureUrl(m_qrPath);
}

// Parsed from the field at each read, so the preview, the save and the test print all use the same
// number; text that is no whole number counts as 0.
qint64 SettingsViewModel::usdRate() const
{
    return settings_form::parseRate(m_usdRateText);
}

qint64 SettingsViewModel::thbRate() const
{
    return settings_form::parseRate(m_thbRateText);
}

void SettingsViewModel::saveShopInfo()
{
    if (!ready() || m_savingShop)
        return;
    m_savingShop = true;
    emit changed();
    try {
        const ShopSettings stored = *app().shopSettings().settings();
        // Starts from the stored settings, so exchange rates typed but not yet saved are left out
        // and the stored rates survive.
        ShopSettings next = stored;
        next.shopName = m_shopName.trimmed();
        next.phone = m_phone.trimmed();
        next.whatsapp = m_whatsapp.trimmed();
        next.address = m_address.trimmed();
        next.receiptFooter = m_receiptFooter.trimmed();
        next.paperWidth = m_paperWidth;
        next.vatEnabled = m_vatEnabled;
        next.logoUrl = m_logoPath;
        next.qrUrl = m_qrPath;
        app().shopSettings().updateSettings(next);
        app().messages().showSuccess(tr("✓ ບັນທຶກສຳເລັດ"));
    } catch (...) {
        showCurrentError();
    }
    // Reached after success and failure alike, because the catch above swallows the error;
    // otherwise the guard at the top would refuse all later saves.
    m_savingShop = false;
    emit changed();
}

void SettingsViewModel::saveRates()
{
    if (!ready() || m_savingRates)
        return;
    m_savingRates = true;
    emit changed();
    try {
        // Only the two rates change here; unsaved edits to the name, address or paper width stay
        // on the screen and out of the store.
        ShopSettings next = *app().shopSettings().settings();
        next.usdRate = usdRate();
        next.thbRate = thbRate();
        app().shopSettings().updateSettings(next);
        app().messages().showSuccess(tr("✓ ບັນທຶກອັດຕາແລກປ່ຽນສຳເລັດ"));
    } catch (...) {
        showCurrentError();
    }
    m_savingRates = false;
    emit changed();
}

// Checks the picture, has the service save a copy, then stores the copy's path. `kind` must be
// "logo" or "qr"; anything else is ignored, as is an empty URL.
void SettingsViewModel::pickImage(const QString& kind, const QUrl& file)
{
    if (!hasContext() || file.isEmpty() || (kind != QLatin1String("logo") && kind != QLatin1String("qr")))
        return;
    const QString source = file.isLocalFile() ? file.toLocalFile() : file.toString();
    try {
        checkPictureFile(source);
    } catch (...) {
        showCurrentError(); // the check names the reason in Lao
        return;
    }
    const bool logo = kind == QLatin1String("logo");
    try {
        const QString copy = app().shopSettings().saveImageFile(source, kind);
        // Stored at once: an owner who picks a picture expects it kept, whichever card's save
        // (if any) comes next. Only the picture changes; the other fields stay as stored.
        ShopSettings next = *app().shopSettings().settings();
        (logo ? next.logoUrl : next.qrUrl) = copy;
        // Comes before the field is set: if storing throws, the path on the screen is still the
        // old one.
        app().shopSettings().updateSettings(next);
        (logo ? m_logoPath : m_qrPath) = copy;
    } catch (...) {
        // A full disk or a folder that cannot be written: the tile keeps its picture.
        showError(
            ReadableErrors::forScreen(kPictureNotSaved + describeError(std::current_exception()).message));
        return;
    }
    app().messages().showSuccess(logo ? translated<SettingsViewModel>(kLogoSaved)
                                      : translated<SettingsViewModel>(kQrSaved));
    emit changed();
    schedulePreview();
}

void SettingsViewModel::schedulePreview()
{
    // Starting a running timer begins its wait again: keys at 0, 50 and 100 ms give one redraw at
    // about 220 ms. Before the fields are filled there is nothing to draw, and hydrate() renders
    // the first preview itself.
    if (m_filled)
        m_previewTimer.start();
}

void SettingsViewModel::renderPreview()
{
    // The test receipt's sample order with the values on the screen, drawn exactly as the
    // printer would get it.
    ReceiptInput input = testReceiptSample();
    // Trimmed as saveShopInfo trims, so the preview shows the texts that would be stored.
    input.shopName = m_shopName.trimmed();
    input.phone = m_phone.trimmed();
    input.whatsapp = m_whatsapp.trimmed();
    input.address = m_address.trimmed();
    input.footer = m_receiptFooter.trimmed();
    input.logoPath = m_logoPath.value_or(QString());
    input.qrPath = m_qrPath.value_or(QString());
    input.paperWidth = m_paperWidth;
    input.vatEnabled = m_vatEnabled;
    input.usdRate = usdRate();
    input.thbRate = thbRate();
    try {
        // Assigned only once rendering has succeeded, so an exception leaves m_preview untouched
        // and previewChanged() is not emitted.
        m_preview = renderReceipt(input).image;
    } catch (const std::exception& e) {
        // A picture that cannot be drawn leaves the last preview; the print itself reports it.
        qWarning("[Settings] preview failed: %s", e.what());
        return;
    }
    emit previewChanged();
}

} // namespace zolvo
