/*
 * Gives view-models their application context and their shared loading, busy, error and left-out
 * states, whose setters signal only on a real change. setContext ends in contextReady, where a
 * subclass can start work that needs app(). A language change runs retranslate, which makes views
 * read their texts again.
 */
#include "viewmodels/view_model.h"

#include "app_context.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "utils/errors.h"
#include "viewmodels/message_center.h"
#include "viewmodels/screen_language.h"

#include <QAbstractItemModel>
#include <QMetaMethod>
#include <QMetaProperty>
#include <exception>

namespace zolvo {

ViewModel::ViewModel(QObject* parent) : QObject(parent) {}

void ViewModel::setContext(AppContext* context)
{
    // Only the first non-null context counts, so the language connection and contextReady happen
    // once.
    if (!context || m_context)
        return;
    m_context = context;
    connect(&context->language(), &ScreenLanguage::changed, this, &ViewModel::retranslate);
    Q_EMIT contextChanged();
    contextReady();
}

AppContext& ViewModel::app() const
{
    // Q_ASSERT_X does nothing in release builds, so code that may run before setContext has to
    // test the context itself.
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
    // The error itself, not only its text: a lost server link is told by its kind.
    const std::exception_ptr error = std::current_exception();
    // Meant to be called inside a catch block; elsewhere there is no current exception and the
    // code falls through to describeError with a null pointer.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        showError(ReadableErrors::forScreen(e));
        return;
    } catch (...) { // NOLINT(bugprone-empty-catch): described below like any other
    }
    showError(ReadableErrors::forScreen(describeError(error).message));
}

void ViewModel::retranslate()
{
    const QMetaObject* meta = metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (auto* model = qobject_cast<QAbstractItemModel*>(property.read(this).value<QObject*>())) {
            // Rows whose texts the model composes when asked.
            const int rows = model->rowCount();
            // An empty model has no valid first and last index to announce.
            if (rows > 0)
                Q_EMIT model->dataChanged(model->index(0, 0),
                                          model->index(rows - 1, model->columnCount() - 1));
            continue;
        }
        const QMetaMethod notify = property.notifySignal();
        const int type = property.metaType().id();
        const bool text = type == QMetaType::QString || type == QMetaType::QStringList ||
                          type == QMetaType::QVariantList || type == QMetaType::QVariantMap ||
                          type == QMetaType::QVariant;
        // invoke passes no arguments, hence the parameter test. A signal shared by several text
        // properties is sent once for each: the table dialog's orderChanged goes out for both
        // tableNumber and title.
        if (text && notify.isValid() && notify.parameterCount() == 0 &&
            property.name() != QByteArray("context"))
            notify.invoke(this, Qt::DirectConnection);
    }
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
    // The core's sentences come in Lao; the panel shows them in the screens' language.
    const QString shown = ScreenTexts::translated(text);
    // Compares the translated text, so the same sentence in another language counts as a change.
    if (m_errorText == shown)
        return;
    m_errorText = shown;
    Q_EMIT errorTextChanged();
}

QString ViewModel::leftOutNote(qsizetype count)
{
    if (count <= 0)
        return {};
    return tr("⚠ %1 ລາຍການມີຕົວເລກເສຍໃນຖານຂໍ້ມູນ: ບໍ່ໄດ້ນັບລວມໃນຍອດ").arg(count);
}

void ViewModel::setLeftOutText(const QString& text)
{
    if (m_leftOutText == text)
        return;
    m_leftOutText = text;
    Q_EMIT leftOutTextChanged();
}

void ViewModel::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    Q_EMIT busyChanged();
}

} // namespace zolvo
