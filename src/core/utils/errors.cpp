#include "utils/errors.h"

#include "utils/stack_trace.h"

#include <typeinfo>

namespace zolvo {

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

QString displayErrorText(const QString& message)
{
    QString text = message;
    text.remove(QStringLiteral("Exception: "));
    return text;
}

} // namespace zolvo
