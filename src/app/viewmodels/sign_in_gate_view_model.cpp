#include "viewmodels/sign_in_gate_view_model.h"

#include "app_context.h"
#include "db/seed.h"
#include "models/codes.h"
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

QString SignInGateViewModel::codeOf(Page page)
{
    switch (page) {
    case Page::FirstRun:
        return QStringLiteral("firstRun");
    case Page::Waiting:
        return QStringLiteral("waiting");
    case Page::Login:
        return QStringLiteral("login");
    case Page::Owner:
        return role::kOwner;
    case Page::Cashier:
        return role::kCashier;
    }
    return QStringLiteral("login");
}

void SignInGateViewModel::update()
{
    const AuthService& auth = app().auth();
    Page next = Page::Login;
    if (m_firstRunNeeded)
        next = Page::FirstRun;
    else if (auth.isLoading())
        next = Page::Waiting;
    else if (auth.signedIn() && auth.role() == role::kOwner)
        next = Page::Owner;
    else if (auth.signedIn() && auth.role() == role::kCashier)
        next = Page::Cashier;

    // A role this program does not know is signed out, so the remembered user is forgotten.
    if (auth.signedIn() && next == Page::Login)
        QTimer::singleShot(0, this, [this] { app().auth().logout(); });

    if (next == m_page)
        return;
    m_page = next;
    Q_EMIT pageChanged();
}

} // namespace zolvo
