#pragma once

namespace zolvo {

class AuthService;

/// The long-lived services start-up created, for the QML singletons and view-models to reach.
/// Start-up (or a test) sets them before the first screen loads; it keeps ownership.
class AppServices
{
public:
    static AuthService* auth() { return s_auth; }
    static void setAuth(AuthService* auth) { s_auth = auth; }

private:
    static inline AuthService* s_auth = nullptr;
};

} // namespace zolvo
