#include "viewmodels/first_run_view_model.h"

#include "app_context.h"
#include "db/seed.h"
#include "services/shop_settings_service.h"
#include "utils/errors.h"
#include "viewmodels/screen_text.h"

#include <QLoggingCategory>

namespace zolvo {

Q_LOGGING_CATEGORY(lcFirstRun, "zolvo.firstrun")

FirstRunViewModel::FirstRunViewModel(QObject* parent) : ViewModel(parent) {}

bool FirstRunViewModel::submit(const QString& password, const QString& confirmation)
{
    // The login screen trims what is typed, so the stored password is trimmed the same way.
    const QString first = password.trimmed();
    const QString second = confirmation.trimmed();
    if (first.size() < kMinimumLength) {
        setErrorText(translated<FirstRunViewModel>(kTooShortMessage));
        return false;
    }
    if (first != second) {
        setErrorText(translated<FirstRunViewModel>(kMismatchMessage));
        return false;
    }
    try {
        Seed::seedIfEmpty(app().database(), first);
    } catch (const Error& e) {
        setErrorText(displayErrorText(e.message()));
        return false;
    }
    // The seed also wrote the shop row; screens that show it should see it at once.
    try {
        app().shopSettings().load();
    } catch (const Error& e) {
        qCWarning(lcFirstRun).noquote() << "[FirstRun] " + e.message();
    }
    setErrorText({});
    Q_EMIT done();
    return true;
}

} // namespace zolvo
