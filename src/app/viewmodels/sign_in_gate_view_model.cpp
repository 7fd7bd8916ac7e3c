#include "viewmodels/sign_in_gate_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "db/seed.h"
#include "services/auth_service.h"
#include "utils/errors.h"

#include <QLoggingCategory>
#include <QTimer>

namespace zolvo {

Q_LOGGING_CATEGORY(lcGate, "zolvo.gate")

SignInGateViewModel::SignInGateViewModel(QObject* parent) : ViewModel(parent) {}

void SignInGateViewModel::contextReady()
{
    try {
        m_firstRunNeeded = Seed::isDue(app().database());
    } catch (const Error& e) {
        // Start-up has opened the database already; if it cannot be read now, the login screen
        // shows the database error at the first attempt.
        qCWarning(lcGate).noquote() << "[FirstRun] " + e.message();
    }
    connect(&app().auth(), &AuthService::changed, this, &SignInGateViewModel::update);
    update();
    // Queued, so the window draws the waiting screen while the remembered user is restored.
    if (!m_firstRunNeeded)
        QTimer::singleShot(0, this, [this] { app().auth().checkAuth(); });
}

void SignInGateViewModel::firstRunDone()
{
    m_firstRunNeeded = false;
    app().auth().checkAuth();
    update();
}

void SignInGateViewModel::update()
{
    const AuthService& auth = app().auth();
    QString next;
    if (m_firstRunNeeded)
        next = QStringLiteral("firstRun");
    else if (auth.isLoading())
        next = QStringLiteral("waiting");
    else if (!auth.signedIn())
        next = QStringLiteral("login");
    else if (auth.role() == role::kOwner || auth.role() == role::kCashier)
        next = auth.role();
    else
        next = QStringLiteral("login");

    // A role this program does not know is signed out, so the remembered user is forgotten.
    if (auth.signedIn() && next == QLatin1String("login"))
        QTimer::singleShot(0, this, [this] { app().auth().logout(); });

    if (next == m_page)
        return;
    m_page = next;
    Q_EMIT pageChanged();
}

} // namespace zolvo
