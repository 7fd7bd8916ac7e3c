#pragma once

#include <QCoroTask>
#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QString>

namespace zolvo {

/// The login screen's state: the two fields, the eye toggle, the remember box and the
/// one-sign-in-at-a-time flag; fills the fields from the remembered sign-in.
class LoginViewModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(
        bool obscurePassword READ obscurePassword WRITE setObscurePassword NOTIFY obscurePasswordChanged)
    Q_PROPERTY(bool rememberMe READ rememberMe WRITE setRememberMe NOTIFY rememberMeChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    explicit LoginViewModel(QObject* parent = nullptr);

    QString username() const { return m_username; }
    void setUsername(const QString& value);
    QString password() const { return m_password; }
    void setPassword(const QString& value);
    bool obscurePassword() const { return m_obscurePassword; }
    void setObscurePassword(bool value);
    bool rememberMe() const { return m_rememberMe; }
    void setRememberMe(bool value);
    bool submitting() const { return m_submitting; }

    /// Fills the remember box and, when it was ticked, the remembered name and password.
    Q_INVOKABLE void loadSaved();
    /// Signs in with the trimmed fields; does nothing while a sign-in runs or a field is blank.
    Q_INVOKABLE void submit();
    /// The same, for callers that wait for the outcome; true when signed in.
    QCoro::Task<bool> submitAsync();

Q_SIGNALS:
    void usernameChanged();
    void passwordChanged();
    void obscurePasswordChanged();
    void rememberMeChanged();
    void submittingChanged();

private:
    void setSubmitting(bool value);

    QString m_username;
    QString m_password;
    bool m_obscurePassword = true;
    bool m_rememberMe = false;
    bool m_submitting = false;
};

} // namespace zolvo
