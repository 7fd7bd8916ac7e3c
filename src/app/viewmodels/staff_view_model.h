#pragma once

#include "viewmodels/back_office_row_model.h"
#include "viewmodels/view_model.h"

#include <QQmlEngine>

namespace zolvo {

/// The staff page: every account (cashiers before owners), switching accounts on and off and
/// setting new passwords.
class StaffViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zolvo::BackOfficeRowModel* users READ users CONSTANT)

public:
    static inline const QString kPasswordTooShort = QStringLiteral(QT_TR_NOOP("ລະຫັດຜ່ານສັ້ນເກີນ (≥4 ຕົວ)"));
    static inline const QString kPasswordChanged = QStringLiteral(QT_TR_NOOP("✓ ປ່ຽນລະຫັດສຳເລັດ"));

    explicit StaffViewModel(QObject* parent = nullptr);

    BackOfficeRowModel* users() { return &m_users; }

    Q_INVOKABLE void load();
    /// Switches the account to the opposite of its listed state; the last active owner stays on.
    Q_INVOKABLE void toggleActive(int id);
    /// Sets the trimmed new password (at least 4 characters) and updates a remembered sign-in
    /// of that user; true when changed.
    Q_INVOKABLE bool changePassword(int id, const QString& newPassword);

    /// The badge letter: the name's first character in upper case, "?" for an empty name.
    static QString badgeOf(const QString& name);

Q_SIGNALS:

protected:
    void contextReady() override;
    /// The rows keep texts built when they were read: read them again.
    void retranslate() override;

private:
    BackOfficeRowModel m_users;
};

} // namespace zolvo
