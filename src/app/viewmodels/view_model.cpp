#include "viewmodels/view_model.h"

#include "app_context.h"
#include "services/readable_errors.h"
#include "utils/errors.h"
#include "viewmodels/message_center.h"

namespace zolvo {

ViewModel::ViewModel(QObject* parent) : QObject(parent) {}

void ViewModel::setContext(AppContext* context)
{
    if (!context || m_context)
        return;
    m_context = context;
    Q_EMIT contextChanged();
    contextReady();
}

AppContext& ViewModel::app() const
{
    Q_ASSERT_X(m_context, "ViewModel", "the screen must be given the application context first");
    return *m_context;
}

void ViewModel::showError(const QString& message) const
{
    if (m_context)
        m_context->messages().showError(message);
}

void ViewModel::showCurrentError() const
{
    showError(ReadableErrors::forScreen(describeError(std::current_exception()).message));
}

void ViewModel::setLoading(bool value)
{
    if (m_loading == value)
        return;
    m_loading = value;
    Q_EMIT loadingChanged();
}

void ViewModel::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void ViewModel::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    Q_EMIT busyChanged();
}

} // namespace zolvo
