#pragma once

#include "models/codes.h"
#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QVariantMap>

namespace zolvo {

/// The staff dialog for a new or an existing account. An edit changes the display name and the
/// role only: the username and the active flag stay as they are.
class StaffUserFormViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isNew READ isNew NOTIFY formReset)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString formError READ formError NOTIFY formErrorChanged)
    Q_PROPERTY(QString errorField READ errorField NOTIFY formErrorChanged)

public:
    static inline const QString kNameNeeded = QStringLiteral(QT_TR_NOOP("ກະລຸນາໃສ່ຊື່"));
    static inline const QString kUsernameAndPasswordNeeded =
        QStringLiteral(QT_TR_NOOP("ໃສ່ username + ລະຫັດຜ່ານ ≥4 ຕົວ"));

    explicit StaffUserFormViewModel(QObject* parent = nullptr);

    bool isNew() const { return m_userId < 0; }
    QString name() const { return m_name; }
    void setName(const QString& value);
    QString username() const { return m_username; }
    void setUsername(const QString& value);
    QString password() const { return m_password; }
    void setPassword(const QString& value);
    QString role() const { return m_role; }
    /// An empty role means a cashier.
    void setRole(const QString& value);
    bool saving() const { return m_saving; }
    /// Why the last save was refused, shown in the dialog next to errorField; empty otherwise.
    QString formError() const { return m_formError; }
    /// The field the refusal is about (its property name), or "" for the form as a whole.
    QString errorField() const { return m_errorField; }

    Q_INVOKABLE void startNew();
    /// The fields of a user row of the staff page.
    Q_INVOKABLE void startEdit(const QVariantMap& user);
    /// Checks and stores the fields; emits saved() once stored, or shows why not and keeps them.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void formReset();
    void nameChanged();
    void usernameChanged();
    void passwordChanged();
    void roleChanged();
    void savingChanged();
    void formErrorChanged();
    void saved();

private:
    void setSaving(bool value);
    void setFormError(const QString& field, const QString& text);

    int m_userId = -1;
    QString m_name;
    QString m_username;
    QString m_password;
    QString m_role = role::kCashier;
    bool m_saving = false;
    QString m_formError;
    QString m_errorField;
};

} // namespace zolvo
