#include "viewmodels/message_center.h"

#include "utils/errors.h"

namespace zolvo {

MessageCenter::MessageCenter(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MessageCenter::dismiss);
}

void MessageCenter::showSuccess(const QString& text)
{
    show(text, Kind::Success, kSuccessMs);
}

void MessageCenter::showWarning(const QString& text)
{
    show(text, Kind::Warning, kWarningMs);
}

void MessageCenter::showError(const QString& text)
{
    show(displayErrorText(text), Kind::Error, kErrorMs);
}

void MessageCenter::showInfo(const QString& text)
{
    show(text, Kind::Info, kErrorMs);
}

void MessageCenter::dismiss()
{
    m_timer.stop();
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}

QString MessageCenter::codeOf(Kind kind)
{
    switch (kind) {
    case Kind::Success:
        return QStringLiteral("success");
    case Kind::Info:
        return QStringLiteral("info");
    case Kind::Warning:
        return QStringLiteral("warning");
    case Kind::Error:
        return QStringLiteral("error");
    }
    return QStringLiteral("info");
}

void MessageCenter::show(const QString& text, Kind kind, int ms)
{
    // A newer message replaces the one on screen and gets its own full time.
    m_text = text;
    m_kind = kind;
    m_shown = true;
    m_timer.start(ms);
    Q_EMIT changed();
}

} // namespace zolvo
