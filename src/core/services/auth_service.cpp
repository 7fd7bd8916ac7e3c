/*
 * Signs a user in by name and password, keeps that user's id in an app_meta row and finds the user
 * again at the next start. login() looks the user up, has the password checked on another thread
 * and writes the row before it sets m_currentUser. checkAuth() follows the row back to an active
 * user, and logout() deletes it. All three take the row's key from signedInKey(), so a change
 * there affects them together; an empty key skips the storage but not the sign-in.
 */
#include "services/auth_service.h"

#include "db/database.h"
#include "db/password_hasher.h"
#include "utils/app_paths.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>

namespace zolvo {

Q_LOGGING_CATEGORY(lcAuth, "zolvo.auth")

namespace {

// The console line for a failure: stage prefix, the error's text, then its stack.
void logFailure(const char* stage, const std::exception_ptr& error)
{
    const ErrorDescription d = describeError(error);
    // noquote() keeps the stack's line breaks as real ones; quoted output would escape them.
    qCWarning(lcAuth).noquote() << QStringLiteral("[AuthService.%1] ").arg(QLatin1String(stage)) + d.message +
                                       u'\n' + d.stack;
}

// This counter's own name among the counters of one server: made once, kept in its data folder.
// Empty when the folder cannot keep it.
QString counterId()
{
    try {
        const QString path = QDir(AppPaths::appDataRoot()).filePath(QStringLiteral("counter-id"));
        QFile kept(path);
        // A kept name counts only when it parses as a UUID. An empty or damaged file falls through
        // to a new name, and a row stored under the old one is then no longer found.
        if (kept.open(QIODevice::ReadOnly)) {
            QString id = QString::fromLatin1(kept.readAll()).trimmed();
            if (!QUuid::fromString(id).isNull())
                return id;
        }
        QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // QSaveFile replaces the file only on commit(), so a half-written name is not left behind.
        // The name is returned only once it is stored: an unstored one would differ at the next
        // start and its row could not be found.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(id.toLatin1()) == id.size() && file.commit())
            return id;
    } catch (const Error& e) {
        qCWarning(lcAuth).noquote() << "[AuthService] no folder for the counter's name: " + e.message();
    }
    return {};
}

} // namespace

AuthService::AuthService(Database& db, QObject* parent) : QObject(parent), m_db(db) {}

QString AuthService::signedInKey(const Database& db)
{
    // The shop's file serves one counter. On a server a shared row would bring a counter started
    // again back signed in as whoever signed in last at another one.
    if (db.engine() != Database::Engine::Postgres)
        return kCurrentUserKey;
    const QString id = counterId();
    return id.isEmpty() ? QString() : kCurrentUserKey + u':' + id;
}

QString AuthService::messageFor(const QString& code)
{
    if (code == QLatin1String("invalid_credentials"))
        return kInvalidCredentialsMessage;
    if (code == QLatin1String("db_error"))
        return kDatabaseErrorMessage;
    // Any code not listed above gets the general message.
    return kFailedMessage;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
QCoro::Task<bool> AuthService::login(QString username, QString password)
{
    // The service may be destroyed while the password is being checked, so this pointer is tested
    // before a member is touched again.
    QPointer<AuthService> self(this);
    m_errorMessage.clear();
    Q_EMIT changed();

    try {
        Database& db = m_db;
        const std::optional<Row> row = db.queryOne(
            QStringLiteral("SELECT * FROM users WHERE username = ? AND is_active = 1 LIMIT 1"), {username});
        // An unknown name, an inactive user and a wrong password all give the same code, so the
        // message does not tell which it was.
        if (!row)
            co_return failLogin(QStringLiteral("invalid_credentials"));

        const bool matches = co_await PasswordHasher::verifyOffThread(
            password, row->value(QStringLiteral("password_hash")).toString());
        if (!self)
            co_return false;
        if (!matches)
            co_return failLogin(QStringLiteral("invalid_credentials"));

        User user = User::fromRow(*row);
        // Stored before m_currentUser is set: if the write throws, the catch below reports
        // db_error and the new user is not signed in.
        if (const QString key = signedInKey(m_db); !key.isEmpty())
            m_db.execute(QStringLiteral("INSERT INTO app_meta (key, value, updated_at) VALUES (?, ?, ?) "
                                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at "
                                        "= excluded.updated_at"),
                         {key, QString::number(user.id), localNowText()});
        m_currentUser = std::move(user);
    } catch (...) {
        logFailure("login", std::current_exception());
        co_return failLogin(QStringLiteral("db_error"));
    }
    // The flag starts as true, so a sign-in made before checkAuth() ends the loading state too.
    m_isLoading = false;
    Q_EMIT changed();
    co_return true;
}

bool AuthService::failLogin(const QString& code)
{
    // A failed attempt also drops a user who was signed in before it.
    m_currentUser.reset();
    m_errorMessage = messageFor(code);
    m_isLoading = false;
    Q_EMIT changed();
    return false;
}

void AuthService::checkAuth()
{
    std::optional<User> restored;
    try {
        Database& db = m_db;
        const QString key = signedInKey(db);
        const std::optional<Row> meta =
            key.isEmpty()
                ? std::nullopt
                : db.queryOne(QStringLiteral("SELECT value FROM app_meta WHERE key = ? LIMIT 1"), {key});
        if (meta) {
            const QVariant value = meta->value(QStringLiteral("value"));
            bool isNumber = false;
            // A null value becomes an empty text, which is not a number, so it restores nobody
            // just as a damaged value does.
            const qint64 id = (value.isNull() ? QString() : value.toString()).toLongLong(&isNumber);
            if (isNumber) {
                const std::optional<Row> row = db.queryOne(
                    QStringLiteral("SELECT * FROM users WHERE id = ? AND is_active = 1 LIMIT 1"), {id});
                // A row that points at a deleted or deactivated user is removed, so the next start
                // does not look for that user again.
                if (row)
                    restored = User::fromRow(*row);
                else
                    db.execute(QStringLiteral("DELETE FROM app_meta WHERE key = ?"), {key});
            }
        }
    } catch (...) {
        logFailure("checkAuth", std::current_exception());
        // A failure while reading means starting signed out; the loading state still ends below.
        restored.reset();
    }
    m_currentUser = std::move(restored);
    m_isLoading = false;
    Q_EMIT changed();
}

bool AuthService::logout()
{
    bool stored = true;
    try {
        if (const QString key = signedInKey(m_db); !key.isEmpty())
            m_db.execute(QStringLiteral("DELETE FROM app_meta WHERE key = ?"), {key});
    } catch (...) {
        logFailure("logout", std::current_exception());
        stored = false;
    }
    // Reached after a failed delete as well; only the return value tells the caller that the row
    // may remain.
    m_currentUser.reset();
    Q_EMIT changed();
    return stored;
}

} // namespace zolvo
