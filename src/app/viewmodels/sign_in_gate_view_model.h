#pragma once

#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QString>

namespace zolvo {

/// Decides what the window shows under everything else: the first-run screen while there are no
/// users, the waiting screen until the remembered user is restored, then the login screen or the
/// signed-in role's home. It follows every change of the sign-in state, so signing in or out
/// anywhere switches the window. An owner's remembered session is restored only after a crash
/// (CleanExitMarker), a cashier's always.
class SignInGateViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zolvo::SignInGateViewModel::Page current READ current NOTIFY pageChanged)
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)

public:
    /// What the gate shows.
    enum class Page
    {
        FirstRun,
        Waiting,
        Login,
        Owner,
        Cashier,
    };
    Q_ENUM(Page)

    explicit SignInGateViewModel(QObject* parent = nullptr);

    Page current() const { return m_page; }
    /// The page's code, as the start-up log and tests name it: "firstRun", "waiting", "login",
    /// "owner" or "cashier".
    QString page() const { return codeOf(m_page); }
    static QString codeOf(Page page);

    /// The first-run screen has seeded the database: restore (nobody) and show the login.
    Q_INVOKABLE void firstRunDone();

Q_SIGNALS:
    void pageChanged();

protected:
    void contextReady() override;

private:
    /// Restores the remembered user; after a clean exit an owner's is signed out instead.
    void restore(bool afterCleanExit);
    void update();

    bool m_firstRunNeeded = false;
    bool m_restoring = false;
    qint64 m_userId = 0; // who the page was built for
    Page m_page = Page::Waiting;
};

} // namespace zolvo
