/*
 * Keeps the typed sign-in fields for the login screen and runs at most one sign-in at a time.
 * loadSaved() fills the fields through the same setters the screen uses; submit() starts
 * submitAsync() and drops its result, which checks the fields, waits for the auth service and then
 * updates the remembered sign-in.
 */
#include "viewmodels/login_view_model.h"

#include "services/auth_service.h"
#include "services/remembered_sign_in.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "app_context.h"
#include "viewmodels/busy_scope.h"

#include <QLoggingCategory>

namespace zolvo {

Q_LOGGING_CATEGORY(lcLogin, "zolvo.login")

LoginViewModel::LoginViewModel(QObject* parent) : ViewModel(parent) {}

// Like the other setters, returns early on an equal value, so a two-way binding does not loop.
void LoginViewModel::setUsername(const QString& value)
{
    if (m_username == value)
        return;
    m_username = value;
    Q_EMIT usernameChanged();
}

void LoginViewModel::setPassword(const QString& value)
{
    if (m_password == value)
        return;
    m_password = value;
    Q_EMIT passwordChanged();
}

void LoginViewModel::setObscurePassword(bool value)
{
    if (m_obscurePassword == value)
        return;
    m_obscurePassword = value;
    Q_EMIT obscurePasswordChanged();
}

void LoginViewModel::setRememberMe(bool value)
{
    if (m_rememberMe == value)
        return;
    m_rememberMe = value;
    Q_EMIT rememberMeChanged();
}

void LoginViewModel::setSubmitting(bool value)
{
    if (m_submitting == value)
        return;
    m_submitting = value;
    Q_EMIT submittingChanged();
}

void LoginViewModel::loadSaved()
{
    // A preference store that cannot be read simply leaves the fields empty.
    const RememberedSignIn::Saved saved = RememberedSignIn::load();
    // Set even when nothing is remembered, so the box shows the stored choice; the name and
    // password follow only when it was ticked.
    setRememberMe(saved.remember);
    if (!saved.remember)
        return;
    if (!saved.username.isEmpty())
        setUsername(saved.username);
    if (!saved.password.isEmpty())
        setPassword(saved.password);
}

void LoginViewModel::submit()
{
    runDetached(submitAsync(), QStringLiteral("LoginViewModel.submit"));
}

QCoro::Task<bool> LoginViewModel::submitAsync()
{
    // The flag goes up before the first wait, so a second click during a running sign-in ends
    // here.
    if (m_submitting)
        co_return false;
    // Local copies, so typing during the wait cannot change what is remembered. A field of blanks
    // counts as empty after trimming.
    const QString username = m_username.trimmed();
    const QString password = m_password.trimmed();
    if (username.isEmpty() || password.isEmpty())
        co_return false;
    if (!hasContext())
        co_return false;

    // Read before the wait because the object may be gone after it; nothing after co_await may
    // touch a member.
    const bool remember = m_rememberMe;
    AuthService& auth = app().auth();
    // A successful sign-in replaces this screen, and with it this object, while we wait.
    BusyScope busy(this, [this](bool on) { setSubmitting(on); });
    const bool signedIn = co_await auth.login(username, password);
    // Only a pair that was accepted is remembered, so a mistyped password does not replace the
    // stored one.
    if (signedIn) {
        try {
            RememberedSignIn::saveOrClear(remember, username, password);
        } catch (const Error& e) {
            // The person is already signed in, so a failed store is logged and the result stays
            // true.
            qCWarning(lcLogin).noquote() << "[Login.remember] " + e.message();
        }
    }
    co_return signedIn;
}

} // namespace zolvo
