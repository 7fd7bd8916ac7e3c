#pragma once

#include "services/auth_service.h"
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

} // namespace zolvo
