#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

namespace zolvo {

/// The one way screens open other screens and dialogs: a screen asks for what it wants to show
/// next, and the window's screen stack, which registers itself once it is built, opens it. No
/// screen needs to know where the stack is. Requests made while no stack is registered are
/// dropped with a warning (a C++ test without a window, or a window being torn down).
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application context owns the one navigator: App.navigator")
    Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)

public:
    explicit Navigator(QObject* parent = nullptr);

    /// The window's screen stack registers itself here; a later window replaces an earlier one.
    Q_INVOKABLE void attach(QObject* stack);
    /// True while a registered stack exists.
    bool attached() const { return !m_stack.isNull(); }

    /// Opens the order-taking screen for a dining table.
    Q_INVOKABLE void openTable(const QVariant& tableId, const QString& tableNumber);
    /// Opens the order-taking screen for a sale without a table.
    Q_INVOKABLE void openWalkIn();
    /// Opens an occupied table's pending order in its dialog.
    Q_INVOKABLE void openTableOrder(const QVariant& tableId, const QString& tableNumber,
                                    const QVariant& orderId);
    /// Opens the cashier's screens over the owner's back office.
    Q_INVOKABLE void openCashierShell();
    /// Back to the owner's settings page, at the receipt printer.
    Q_INVOKABLE void openPrinterSettings();
    /// Closes the screen on top, back to the one under it; nothing when only the gate is left.
    Q_INVOKABLE void back();
    /// The stack reports that a screen or dialog opened through here has closed.
    Q_INVOKABLE void reportReturned();

Q_SIGNALS:
    void attachedChanged();
    /// For the stack: push the order-taking screen (a null table id: walk-in).
    void orderTakingRequested(const QVariant& tableId, const QString& tableNumber);
    /// For the stack: open the table order dialog over the screen on top.
    void tableOrderRequested(const QVariant& tableId, const QString& tableNumber, const QVariant& orderId);
    /// For the stack: push the cashier shell.
    void cashierShellRequested();
    /// For the stack: back to the gate; for the owner's home: its settings page at the printer.
    void printerSettingsRequested();
    /// For the stack: pop the screen on top.
    void backRequested();
    /// A screen or dialog opened through here has closed: what lies under it may read afresh.
    void returned();

private:
    bool ready(const char* what) const;

    QPointer<QObject> m_stack;
};

} // namespace zolvo
