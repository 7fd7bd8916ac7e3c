#include "viewmodels/sign_in_gate_view_model.h"

#include "app_context.h"
#include "db/seed.h"
#include "db/sqlite_database.h"
#include "models/codes.h"
#include "services/auth_service.h"
#include "utils/app_paths.h"
#include "utils/errors.h"
#include "viewmodels/clean_exit_marker.h"
#include "viewmodels/message_center.h"

#include <QFileInfo>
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
    // Taken at once, so only this start reads it, whatever happens next.
    const bool cleanExit = CleanExitMarker::take(app().file() ? QFileInfo(app().file()->path()).absolutePath()
                                                              : AppPaths::computeDataFolder());
    connect(&app().auth(), &AuthService::changed, this, &SignInGateViewModel::update);
    update();
    // Queued, so the window draws the waiting screen while the remembered user is restored.
    if (!m_firstRunNeeded)
        QTimer::singleShot(0, this, [this, cleanExit] { restore(cleanExit); });
}

void SignInGateViewModel::restore(bool afterCleanExit)
{
    m_restoring = true;
    AuthService& auth = app().auth();
    auth.checkAuth();
    // The owner closed the program without signing out: whoever starts it next must not find the
    // back office open. After a crash the session comes back, so service goes on; a cashier's
    // session always does.
    if (afterCleanExit && auth.signedIn() && auth.role() == role::kOwner) {
        qCInfo(lcGate).noquote() << "[Gate] the owner's session ended with the program; the login shows";
        auth.logout();
    }
    m_restoring = false;
    update();
}

void SignInGateViewModel::firstRunDone()
{
    m_firstRunNeeded = false;
    restore(false);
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
    else if (auth.isLoading() || m_restoring)
        next = Page::Waiting;
    else if (auth.signedIn() && auth.role() == role::kOwner)
        next = Page::Owner;
    else if (auth.signedIn() && auth.role() == role::kCashier)
        next = Page::Cashier;

    // A role this program does not know is signed out, so the remembered user is forgotten.
    if (auth.signedIn() && next == Page::Login)
        QTimer::singleShot(0, this, [this] { app().auth().logout(); });

    // Another person signed in (over the idle lock, say): their home is built afresh, with
    // nothing left over from the one before, even when both have the same role.
    const qint64 user = auth.signedIn() ? auth.userId() : 0;
    const bool otherUser = user != 0 && m_userId != 0 && user != m_userId;
    if (user != m_userId && user != 0)
        app().messages().sessionChanged();
    m_userId = user;
    if (otherUser && next == m_page) {
        m_page = Page::Waiting;
        Q_EMIT pageChanged();
    }
    if (next == m_page)
        return;
    m_page = next;
    Q_EMIT pageChanged();
}

} // namespace zolvo
