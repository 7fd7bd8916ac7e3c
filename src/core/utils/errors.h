#pragma once

#include <QString>
#include <exception>

namespace zolvo {

/// Base of the program's own errors: a message text plus the stack where it was raised.
class Error : public std::exception
{
public:
    explicit Error(QString message);
    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& message() const { return m_message; }
    const QString& stackTrace() const { return m_stack; }
    virtual QString typeName() const = 0;

private:
    QString m_message;
    QByteArray m_utf8;
    QString m_stack;
};

/// A missing row, a failed check or a state the operation cannot continue from.
class StateError : public Error
{
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("StateError"); }
};

/// Bad input from a caller.
class ArgumentError : public Error
{
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("ArgumentError"); }
};

/// An error reported by the database engine; the message is the engine's own text.
class DatabaseError : public Error
{
public:
    /// Codes of a database server's failures (SQLite's own codes are all positive).
    static constexpr int kServerError = -2;
    /// The server could not be reached or the connection broke: the statement's outcome is unknown.
    static constexpr int kConnectionLost = -1;

    DatabaseError(QString message, int code, QString sqlState = {})
        : Error(std::move(message)), m_code(code), m_sqlState(std::move(sqlState))
    {
    }
    QString typeName() const override { return QStringLiteral("DatabaseError"); }
    int code() const { return m_code; }
    /// The server's five-character SQLSTATE ("23505" a duplicate key …); empty for SQLite.
    const QString& sqlState() const { return m_sqlState; }
    bool connectionLost() const { return m_code == kConnectionLost; }

private:
    int m_code;
    QString m_sqlState;
};

/// Type name and message of any exception, for logs and screens.
QString exceptionTypeName(const std::exception& e);
QString exceptionMessage(const std::exception& e);

/// What logs and screens need to know of a caught exception.
struct ErrorDescription
{
    QString type;    // "StateError", "std::runtime_error", "Unknown"
    QString message; // the error's own text
    QString stack;   // where it was raised (our errors), else where it was caught
};

/// Describes any exception the same way everywhere: our errors carry their own stack, others get
/// the stack of the catch site; a null pointer or a non-standard exception reads "Unknown".
ErrorDescription describeError(const std::exception_ptr& error);

/// The text a screen shows for an error: every "Exception: " removed.
QString displayErrorText(const QString& message);

} // namespace zolvo
