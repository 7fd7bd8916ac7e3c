#pragma once

#include "models/user.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// Who is signed in: signs users in against the users table, remembers the signed-in user in
/// app_meta across restarts, restores it at start and signs out. Emits changed() after every
/// state change. Keeps no password, hash or user list.
class AuthService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(qint64 userId READ userId NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString role READ role NOTIFY changed)

public:
    static inline const QString kCurrentUserKey = QStringLiteral("current_user_id");
    static inline const QString kInvalidCredentialsMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຊື່ຜູ້ໃຊ້ ຫລື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"));
    static inline const QString kDatabaseErrorMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຂໍ້ຜິດພາດຖານຂໍ້ມູນ"));
    static inline const QString kFailedMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ການເຂົ້າສູ່ລະບົບລົ້ມເຫລວ"));

    explicit AuthService(Database& db, QObject* parent = nullptr);

    /// The app_meta key that remembers who is signed in on this counter: kCurrentUserKey on the
    /// shop's file; on a server, one key per counter (its name kept in its data folder), so a
    /// counter started again never comes back as another counter's user. Empty when this counter
    /// cannot keep its name: nobody is remembered then.
    static QString signedInKey(const Database& db);

    const std::optional<User>& currentUser() const { return m_currentUser; }
    bool isLoading() const { return m_isLoading; }
    /// The last failed sign-in's message; empty when there is none.
    QString errorMessage() const { return m_errorMessage; }
    bool signedIn() const { return m_currentUser.has_value(); }
    qint64 userId() const { return m_currentUser ? m_currentUser->id : 0; }
    QString username() const { return m_currentUser ? m_currentUser->username : QString(); }
    QString displayName() const { return m_currentUser ? m_currentUser->name : QString(); }
    QString role() const { return m_currentUser ? m_currentUser->role : QString(); }

    /// Signs in with the name exactly as given; true when signed in. Never throws: a failure
    /// leaves its Lao message in errorMessage. The password check runs off the UI thread.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
    QCoro::Task<bool> login(QString username, QString password);
    /// Restores the remembered user, if it still exists and is active; ends the loading state.
    Q_INVOKABLE void checkAuth();
    /// Forgets the remembered user and signs out, even when the database cannot be written; false
    /// when the sign-out could not be stored (the next start would sign the user in again).
    Q_INVOKABLE bool logout();

    /// The Lao message for a sign-in failure code.
    static QString messageFor(const QString& code);

Q_SIGNALS:
    /// After every change of the signed-in user, the loading flag or the error message.
    void changed();

private:
    bool failLogin(const QString& code);

    Database& m_db;

    std::optional<User> m_currentUser;
    bool m_isLoading = true;
    QString m_errorMessage;
};

} // namespace zolvo
