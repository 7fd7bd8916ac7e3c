/*
 * Keeps the single message on screen and the timer that ends it. The show methods differ in kind,
 * duration and text clean-up and meet in show(), which overwrites the current message, as there is
 * no queue. showWarning() also reads the structure of its text to keep a missing printer from
 * being reported at each sale.
 */
#include "viewmodels/message_center.h"

#include "services/print_service.h"
#include "services/screen_texts.h"
#include "utils/errors.h"
#include "viewmodels/screen_text.h"

#include <QStringList>

namespace zolvo {

MessageCenter::MessageCenter(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, up to 150 ms on a 3 second message.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MessageCenter::dismiss);
}

void MessageCenter::showSuccess(const QString& text)
{
    show(text, Kind::Success, kSuccessMs);
}

void MessageCenter::showWarning(const QString& text)
{
    if (!text.contains(PrintService::kNoPrinterMessage)) {
        show(text, Kind::Warning, kWarningMs);
        return;
    }
    // "<what was done> — <printout>: <reason> / <printout>: <reason>": the no-printer reasons are
    // taken out, whatever else failed stays.
    const qsizetype dash = text.indexOf(QStringLiteral(" — "));
    const QString head = dash < 0 ? QString() : text.left(dash);
    QStringList others;
    // With "Stored — Receipt: <no printer> / Kitchen: offline", head is "Stored", the first part
    // is dropped and rest becomes "Stored — Kitchen: offline". Only the first dash splits, so a
    // later one stays within its reason.
    const QStringList parts = (dash < 0 ? text : text.mid(dash + 3)).split(QStringLiteral(" / "));
    for (const QString& part : parts)
        if (!part.contains(PrintService::kNoPrinterMessage))
            others << part;
    const QString rest =
        others.isEmpty() ? QString() : head + QStringLiteral(" — ") + others.join(QStringLiteral(" / "));
    if (!m_noPrinterTold) {
        m_noPrinterTold = true;
        show(rest.isEmpty() ? translated<MessageCenter>(kNoPrinterNotice)
                            : translated<MessageCenter>(kNoPrinterNotice) + u'\n' + rest,
             Kind::Warning, kNoticeMs, kPrinterSettingsAction);
    } else if (!rest.isEmpty()) {
        show(rest, Kind::Warning, kWarningMs);
    } else {
        show(translated<MessageCenter>(kStoredWithoutPrinter), Kind::Success, kSuccessMs);
    }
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
    // Also stops a timer still running when a message is closed early. Text, kind and action keep
    // their values; only shown changes.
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
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new Kind is not handled.
    return QStringLiteral("info");
}

void MessageCenter::show(const QString& text, Kind kind, int ms, const QString& action)
{
    // The core's sentences come in Lao; the bar shows them in the screens' language.
    const QString shown = ScreenTexts::translated(text);
    // A newer message replaces the one on screen and gets its own full time.
    m_text = shown;
    m_kind = kind;
    // The empty default clears the printer action left by an earlier notice.
    m_action = action;
    m_shown = true;
    // start() restarts a running timer, and it comes before changed() so that durationMs() already
    // gives the new time to listeners.
    m_timer.start(ms);
    Q_EMIT changed();
}

} // namespace zolvo
