#pragma once

#include "providers/cart_provider.h"
#include "viewmodels/cashier_cart_model.h"
#include "viewmodels/cashier_menu_model.h"
#include "viewmodels/cashier_payment_view_model.h"
#include "viewmodels/table_order_dialog_line_model.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zolvo {

/// The order-taking screen: its cart, the menu it shows, the walk-in table selector and the
/// table-mode sending. Table mode when a table id is given, walk-in otherwise; the mode is fixed
/// once the screen is complete. QML gives it the application context (`context: App`) and the
/// mode; it starts when the QML object is complete (C++ tests call start() themselves).
class CashierScreenViewModel : public zolvo::ViewModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant tableId READ tableId WRITE setTableId NOTIFY modeChanged)
    Q_PROPERTY(QString tableNumber READ tableNumber WRITE setTableNumber NOTIFY modeChanged)
    Q_PROPERTY(bool tableMode READ tableMode NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY titleChanged)
    Q_PROPERTY(zolvo::CartProvider* cart READ cart CONSTANT)
    Q_PROPERTY(zolvo::CashierMenuModel* menu READ menu CONSTANT)
    Q_PROPERTY(zolvo::CashierCategoryModel* categories READ categories CONSTANT)
    Q_PROPERTY(zolvo::CashierCartModel* lines READ lines CONSTANT)
    Q_PROPERTY(zolvo::CashierPaymentViewModel* payment READ payment CONSTANT)
    /// The error panel replaces the menu only while no items are held.
    Q_PROPERTY(bool showError READ errorPanelShown NOTIFY menuStateChanged)
    Q_PROPERTY(bool tablesLoading READ tablesLoading NOTIFY tablesChanged)
    /// "ກັບບ້ານ" (take-away, no table) first, then "ໂຕະ " + number per active table, for the
    /// walk-in selector.
    Q_PROPERTY(QStringList tableLabels READ tableLabels NOTIFY tablesChanged)
    /// The selector's entry: the cart's table, else take-away (0).
    Q_PROPERTY(int selectedTableIndex READ selectedTableIndex NOTIFY selectedTableIndexChanged)
    /// Table mode: what the table already has (its earlier sends), shown above the new lines.
    Q_PROPERTY(zolvo::TableOrderDialogLineModel* existingLines READ existingLines CONSTANT)
    Q_PROPERTY(QString existingTotalText READ existingTotalText NOTIFY existingChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    static inline const QString kTakeAway = QStringLiteral(QT_TR_NOOP("ກັບບ້ານ"));

    explicit CashierScreenViewModel(QObject* parent = nullptr);
    ~CashierScreenViewModel() override;

    QVariant tableId() const;
    void setTableId(const QVariant& id);
    QString tableNumber() const { return m_tableNumber; }
    void setTableNumber(const QString& number);
    bool tableMode() const { return m_tableId.has_value(); }
    QString title() const;
    QString userName() const;
    CartProvider* cart() const { return m_cart; }
    CashierMenuModel* menu() const { return m_menu; }
    CashierCategoryModel* categories() const { return m_categories; }
    CashierCartModel* lines() const { return m_lines; }
    CashierPaymentViewModel* payment() const { return m_payment; }
    bool errorPanelShown() const { return !errorText().isEmpty() && m_menu->allItems().isEmpty(); }
    bool tablesLoading() const { return m_tablesLoading; }
    QStringList tableLabels() const;
    int selectedTableIndex() const;
    bool sending() const { return m_sending; }
    TableOrderDialogLineModel* existingLines() const { return m_existing; }
    QString existingTotalText() const;

    void classBegin() override {}
    void componentComplete() override { start(); }
    /// Sets the cart's table in table mode, then loads the menu and, in walk-in mode, the tables.
    /// Runs once; QML calls it on completion, C++ tests directly.
    Q_INVOKABLE void start();

    /// Reads the categories and the items; a failure keeps what was loaded before.
    Q_INVOKABLE void loadMenu();
    /// One unit of an available item into the cart; unavailable or unknown items are ignored.
    Q_INVOKABLE void addItem(const QString& itemId);
    /// Plus on a cart line: one more unit of the line's own item.
    Q_INVOKABLE void increaseItem(const QString& itemId);
    Q_INVOKABLE void decreaseItem(const QString& itemId);
    /// Saves a line's note without the white space around it.
    Q_INVOKABLE void saveNote(const QString& itemId, const QString& note);
    Q_INVOKABLE QString noteOf(const QString& itemId) const;
    /// The discount dialog's confirmation: a plain decimal, anything else counts as 0.
    Q_INVOKABLE void applyDiscount(const QString& text, bool percent);
    Q_INVOKABLE void clearDiscount();
    /// Empties the cart; in table mode the cart keeps its table.
    Q_INVOKABLE void clearCart();
    Q_INVOKABLE void selectTable(int index);
    /// Table mode: stores the cart as a pending order, prints both tickets, empties the cart and
    /// asks the screen to close. One tap stores one order.
    Q_INVOKABLE void submit();
    QCoro::Task<> submitAsync();
    Q_INVOKABLE QString currency(double amount) const;

Q_SIGNALS:
    void modeChanged();
    void titleChanged();
    void menuStateChanged();
    void tablesChanged();
    void selectedTableIndexChanged();
    void sendingChanged();
    void existingChanged();
    /// The screen's work is done: close it (an order was sent to the kitchen).
    void closeRequested(bool orderSent);

protected:
    void contextReady() override;

private:
    void loadTables();
    void loadExisting();
    void setSending(bool on);
    std::optional<qint64> signedInUserId() const;

    CartProvider* m_cart;
    CashierMenuModel* m_menu;
    CashierCategoryModel* m_categories;
    CashierCartModel* m_lines;
    CashierPaymentViewModel* m_payment;
    std::optional<qint64> m_tableId;
    QString m_tableNumber;
    bool m_started = false;
    TableOrderDialogLineModel* m_existing;
    double m_existingTotal = 0;
    bool m_tablesLoading = true;
    QList<std::pair<qint64, QString>> m_tables;
    bool m_sending = false;
};

} // namespace zolvo
