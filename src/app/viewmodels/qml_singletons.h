#pragma once

#include "services/auth_service.h"
#include "services/shop_settings_service.h"
#include "viewmodels/app_services.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace zolvo {

/// Publishes the AuthService that start-up owns as the QML singleton "AuthService".
struct AuthServiceForeign
{
    Q_GADGET
    QML_FOREIGN(zolvo::AuthService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(AuthService)

public:
    static AuthService* create(QQmlEngine*, QJSEngine*)
    {
        AuthService* service = AppServices::auth();
        Q_ASSERT_X(service, "AuthService", "start-up must create the service before the first screen");
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
        return service;
    }
};

/// Publishes the ShopSettingsService that start-up owns as the QML singleton "ShopSettingsService".
struct ShopSettingsServiceForeign
{
    Q_GADGET
    QML_FOREIGN(zolvo::ShopSettingsService)
    QML_SINGLETON
    QML_NAMED_ELEMENT(ShopSettingsService)

public:
    static ShopSettingsService* create(QQmlEngine*, QJSEngine*)
    {
        ShopSettingsService* service = AppServices::shopSettings();
        Q_ASSERT_X(service, "ShopSettingsService",
                   "start-up must create the service before the first screen");
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
        return service;
    }
};

} // namespace zolvo
