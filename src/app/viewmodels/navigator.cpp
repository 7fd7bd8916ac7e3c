/*
 * Turns requests from screens into signals for the registered stack, holding nothing but a guarded
 * pointer to it. Requests pass through ready() first; reportReturned() alone is forwarded
 * unchecked.
 */
#include "viewmodels/navigator.h"

#include <QLoggingCategory>

namespace zolvo {

Q_LOGGING_CATEGORY(lcNavigator, "zolvo.navigator")

Navigator::Navigator(QObject* parent) : QObject(parent) {}

void Navigator::attach(QObject* stack)
{
    if (stack == m_stack)
        return;
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    m_stack = stack;
    // QPointer is already null when destroyed() is emitted, so attached() reads false for
    // listeners without further work here.
    if (stack)
        connect(stack, &QObject::destroyed, this, &Navigator::attachedChanged);
    Q_EMIT attachedChanged();
}

bool Navigator::ready(const char* what) const
{
    if (m_stack)
        return true;
    // The request is not kept for a stack that registers later.
    qCWarning(lcNavigator, "[Navigator] no screen stack registered: %s dropped", what);
    return false;
}

void Navigator::openTable(const QVariant& tableId, const QString& tableNumber)
{
    if (ready("order-taking screen"))
        Q_EMIT orderTakingRequested(tableId, tableNumber);
}

void Navigator::openWalkIn()
{
    // The null table id marks a walk-in; openTable() does the check and emits the shared signal.
    openTable(QVariant(), QString());
}

void Navigator::openTableOrder(const QVariant& tableId, const QString& tableNumber, const QVariant& orderId)
{
    if (ready("table order dialog"))
        Q_EMIT tableOrderRequested(tableId, tableNumber, orderId);
}

void Navigator::openCashierShell()
{
    if (ready("cashier shell"))
        Q_EMIT cashierShellRequested();
}

void Navigator::openPrinterSettings()
{
    if (ready("printer settings"))
        Q_EMIT printerSettingsRequested();
}

void Navigator::back()
{
    if (ready("back"))
        Q_EMIT backRequested();
}

void Navigator::reportReturned()
{
    Q_EMIT returned();
}

} // namespace zolvo
