#pragma once

#include "services/printer_settings.h"
#include "viewmodels/settings_view_model.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

namespace zolvo {

/// The settings page's printing card: the receipt printer among the installed ones, the protocol,
/// the network kitchen printer, the test print and the kitchen connection test. The installed
/// printers and the saved preferences load side by side when the page opens; a saved printer
/// that is no longer installed is named in a warning and not selected.
class SettingsPrinterViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The shop card whose paper width, VAT switch and rates the test print uses before saving.
    Q_PROPERTY(zolvo::SettingsViewModel* shopForm READ shopForm WRITE setShopForm NOTIFY changed)
    Q_PROPERTY(QStringList printers READ printers NOTIFY changed)
    Q_PROPERTY(bool loadingPrinters READ loadingPrinters NOTIFY changed)
    Q_PROPERTY(QString selectedPrinter READ selectedPrinter WRITE choosePrinter NOTIFY changed)
    Q_PROPERTY(QString missingPrinter READ missingPrinter NOTIFY changed)
    Q_PROPERTY(QString missingPrinterWarning READ missingPrinterWarning NOTIFY changed)
    /// "escpos" or "tspl" (a stored "windows" shows as "tspl").
    Q_PROPERTY(QString protocol READ protocol WRITE setProtocol NOTIFY changed)
    Q_PROPERTY(bool kitchenEnabled READ kitchenEnabled WRITE setKitchenEnabled NOTIFY changed)
    Q_PROPERTY(QString kitchenHost READ kitchenHost WRITE setKitchenHost NOTIFY changed)
    Q_PROPERTY(QString kitchenPortText READ kitchenPortText WRITE setKitchenPortText NOTIFY changed)
    Q_PROPERTY(QString kitchenSubtitle READ kitchenSubtitle NOTIFY changed)
    Q_PROPERTY(bool testPrinting READ testPrinting NOTIFY changed)
    Q_PROPERTY(bool canTestPrint READ canTestPrint NOTIFY changed)
    Q_PROPERTY(bool testingConnection READ testingConnection NOTIFY changed)

public:
    explicit SettingsPrinterViewModel(QObject* parent = nullptr);

    SettingsViewModel* shopForm() const { return m_shopForm; }
    void setShopForm(SettingsViewModel* form);
    QStringList printers() const { return m_printers; }
    bool loadingPrinters() const { return m_loadingPrinters; }
    QString selectedPrinter() const { return m_selectedPrinter; }
    /// Selecting a printer also forgets the missing one.
    void choosePrinter(const QString& name);
    QString missingPrinter() const { return m_missingPrinter; }
    QString missingPrinterWarning() const;
    QString protocol() const { return m_protocol; }
    void setProtocol(const QString& protocol);
    bool kitchenEnabled() const { return m_kitchenEnabled; }
    void setKitchenEnabled(bool on);
    QString kitchenHost() const { return m_kitchenHost; }
    void setKitchenHost(const QString& text);
    QString kitchenPortText() const { return m_kitchenPortText; }
    void setKitchenPortText(const QString& text);
    QString kitchenSubtitle() const;
    bool testPrinting() const { return m_testPrinting; }
    bool canTestPrint() const { return !m_selectedPrinter.isEmpty() && !m_testPrinting; }
    bool testingConnection() const { return m_testingConnection; }

    /// Stores the receipt printer (removing it when none is selected), the protocol and the
    /// kitchen printer; says so unless `silent`.
    Q_INVOKABLE void savePrinterPrefs(bool silent = false);
    /// Saves silently, then prints the sample receipt on the selected printer.
    Q_INVOKABLE void testPrint();
    /// Tries to reach the kitchen printer within 3 seconds; saves nothing.
    Q_INVOKABLE void testKitchenConnection();

signals:
    void changed();

protected:
    void contextReady() override;

private:
    QCoro::Task<> loadPrinters();
    void loadPrefs();
    void validateSavedPrinter();
    QCoro::Task<> runTestPrint();
    QCoro::Task<> runConnectionTest(QString host, int port);
    void setTestPrinting(bool on);
    void setTestingConnection(bool on);

    QPointer<SettingsViewModel> m_shopForm;
    QStringList m_printers;
    bool m_loadingPrinters = true;
    QString m_selectedPrinter;
    QString m_missingPrinter;
    QString m_protocol = PrinterSettings::kEscpos;
    bool m_kitchenEnabled = false;
    QString m_kitchenHost;
    QString m_kitchenPortText = QStringLiteral("9100");
    bool m_testPrinting = false;
    bool m_testingConnection = false;
};

} // namespace zolvo
