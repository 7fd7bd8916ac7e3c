#include "viewmodels/first_run_view_model.h"

#include "db/database_helper.h"
#include "db/seed.h"
#include "services/shop_settings_service.h"
#include "utils/errors.h"
#include "viewmodels/app_services.h"

#include <QDebug>

namespace zolvo {

FirstRunViewModel::FirstRunViewModel(QObject* parent) : QObject(parent)
{
    try {
        m_needed = Seed::isDue(DatabaseHelper::instance().database());
    } catch (const Error& e) {
        // Start-up has opened the database already; if it cannot be read now, the login screen
        // shows the database error at the first attempt.
        qWarning().noquote() << "[FirstRun] " + e.message();
    }
}

void FirstRunViewModel::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

bool FirstRunViewModel::submit(const QString& password, const QString& confirmation)
{
    // The login screen trims what is typed, so the stored password is trimmed the same way.
    const QString first = password.trimmed();
    const QString second = confirmation.trimmed();
    if (first.size() < kMinimumLength) {
        setErrorText(kTooShortMessage);
        return false;
    }
    if (first != second) {
        setErrorText(kMismatchMessage);
        return false;
    }
    try {
        Seed::seedIfEmpty(DatabaseHelper::instance().database(), first);
    } catch (const Error& e) {
        setErrorText(displayErrorText(e.message()));
        return false;
    }
    // The seed also wrote the shop row; screens that show it should see it at once.
    if (ShopSettingsService* shop = AppServices::shopSettings()) {
        try {
            shop->load();
        } catch (const Error& e) {
            qWarning().noquote() << "[FirstRun] " + e.message();
        }
    }
    setErrorText({});
    m_needed = false;
    Q_EMIT neededChanged();
    return true;
}

} // namespace zolvo
