#pragma once

#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace zolvo {

/// The owner's card for the waiter and kitchen page: switches the server on and off and sets its
/// port, chooses whether kitchen tickets still print, pairs a new device (a QR code and a code to
/// type, valid five minutes), lists and revokes devices and sets the staff's PINs.
class LanDevicesViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(int port READ port NOTIFY stateChanged)
    Q_PROPERTY(QString address READ address NOTIFY stateChanged)
    Q_PROPERTY(QString kitchenTickets READ kitchenTickets NOTIFY stateChanged)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY listsChanged)
    Q_PROPERTY(QVariantList staff READ staff NOTIFY listsChanged)
    Q_PROPERTY(QString pairingCode READ pairingCode NOTIFY pairingChanged)
    Q_PROPERTY(QString pairingName READ pairingName NOTIFY pairingChanged)
    Q_PROPERTY(int pairingQrSize READ pairingQrSize NOTIFY pairingChanged)
    Q_PROPERTY(QVariantList pairingQr READ pairingQr NOTIFY pairingChanged)

public:
    explicit LanDevicesViewModel(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    bool running() const;
    int port() const { return m_port; }
    /// The address phones open ("http://192.168.1.20:8080"), from this PC's own network
    /// interfaces; empty while the server is off.
    QString address() const;
    QString kitchenTickets() const;
    QVariantList devices() const { return m_devices; }
    QVariantList staff() const { return m_staff; }
    QString pairingCode() const { return m_pairingCode; }
    QString pairingName() const { return m_pairingName; }
    int pairingQrSize() const { return m_qrSize; }
    QVariantList pairingQr() const { return m_qr; }

    /// Stores the switch and the port and starts or stops the server; a port in use is said in
    /// red and leaves the server off.
    Q_INVOKABLE void apply(bool enabled, int port);
    /// "print", "display" or "both".
    Q_INVOKABLE void setKitchenTickets(const QString& mode);
    /// Opens a pairing for a device called `name` with role "waiter" or "kitchen".
    Q_INVOKABLE void addDevice(const QString& name, const QString& role);
    Q_INVOKABLE void closePairing();
    Q_INVOKABLE void revoke(qint64 deviceId);
    /// Sets a staff member's PIN (4 to 8 digits); an empty PIN removes it.
    Q_INVOKABLE void setPin(qint64 userId, const QString& pin);
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void stateChanged();
    void listsChanged();
    void pairingChanged();

protected:
    void contextReady() override;

private:
    bool m_enabled = false;
    int m_port = 0;
    QVariantList m_devices;
    QVariantList m_staff;
    QString m_pairingCode;
    QString m_pairingName;
    int m_qrSize = 0;
    QVariantList m_qr;
};

} // namespace zolvo
