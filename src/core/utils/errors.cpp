/*
 * Gives the program's errors a stack at construction and turns any caught exception into type,
 * message and stack texts. The program's own errors answer for themselves; others go through RTTI
 * and what().
 */
#include "utils/errors.h"

#include "utils/stack_trace.h"

#include <typeinfo>

namespace zolvo {

// m_utf8 keeps the bytes that what() points into. It converts m_message, which is declared first
// and so already holds the moved text.
Error::Error(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_stack(currentStackTrace(1))
{
}

QString exceptionTypeName(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Error*>(&e))
        return own->typeName();
    return demangledTypeName(typeid(e).name());
}

QString exceptionMessage(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Error*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

ErrorDescription describeError(const std::exception_ptr& error)
{
    if (!error)
        return {QStringLiteral("Unknown"), QStringLiteral("no exception"), currentStackTrace(1)};
    try {
        // Rethrowing is how the type behind an exception_ptr is recovered. Error must be caught
        // before its base std::exception, or its own stack would be lost.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return {e.typeName(), e.message(), e.stackTrace()};
    } catch (const std::exception& e) {
        return {exceptionTypeName(e), exceptionMessage(e), currentStackTrace(1)};
    } catch (...) {
        return {QStringLiteral("Unknown"), QStringLiteral("non-standard exception"), currentStackTrace(1)};
    }
}

QString displayErrorText(const QString& message)
{
    QString text = message;
    text.remove(QStringLiteral("Exception: "));
    return text;
}

} // namespace zolvo
