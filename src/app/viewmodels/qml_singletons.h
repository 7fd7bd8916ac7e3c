#pragma once

#include "app_context.h"
#include "services/auth_service.h"
#include "services/shop_settings_service.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace zolvo {

/// Publishes the engine's application context as the QML singleton "App"; start-up (or a test)
/// owns it and hands it to the engine with AppContext::publish before the first screen loads.
struct AppContextForeign
{
    Q_GADGET
    QML_FOREIGN(zolvo::AppContext)
    QML_SINGLETON
    QML_NAMED_ELEMENT(App)

public:
    static AppContext* create(QQmlEngine* engine, QJSEngine*)
    {
        AppContext* context = AppContext::publishedOn(engine);
        Q_ASSERT_X(context, "App", "start-up must publish the application context before the first screen");
        return context;
    }
};

/// The long-lived services reach QML only through App; these make their properties known.
struct AuthServiceForeign
{
    Q_GADGET
    QML_FOREIGN(zolvo::AuthService)
    QML_ANONYMOUS
};

struct ShopSettingsServiceForeign
{
    Q_GADGET
    QML_FOREIGN(zolvo::ShopSettingsService)
    QML_ANONYMOUS
};

} // namespace zolvo
