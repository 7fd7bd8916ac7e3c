#pragma once

namespace zolvo {

class AuthService;
class ShopSettingsService;

/// The long-lived services start-up created, for the QML singletons and view-models to reach.
/// Start-up (or a test) sets them before the first screen loads; it keeps ownership.
class AppServices
{
public:
    static AuthService* auth() { return s_auth; }
    static void setAuth(AuthService* auth) { s_auth = auth; }
    static ShopSettingsService* shopSettings() { return s_shopSettings; }
    static void setShopSettings(ShopSettingsService* settings) { s_shopSettings = settings; }

private:
    static inline AuthService* s_auth = nullptr;
    static inline ShopSettingsService* s_shopSettings = nullptr;
};

} // namespace zolvo
