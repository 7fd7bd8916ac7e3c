#pragma once

#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QString>

namespace zolvo {

/// The first start without users: asks for the owner's password, then seeds the database with
/// it. The password is hashed by the seed and otherwise never kept, logged or shown.
class FirstRunViewModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    static constexpr int kMinimumLength = 4;
    static inline const QString kTooShortMessage = QStringLiteral("ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 4 ຕົວອັກສອນ");
    static inline const QString kMismatchMessage = QStringLiteral("ລະຫັດຜ່ານທັງສອງຊ່ອງບໍ່ກົງກັນ");

    explicit FirstRunViewModel(QObject* parent = nullptr);

    /// The red message under the fields; empty when there is none.
    QString errorText() const { return m_errorText; }

    /// Checks both entries and seeds the database; true when the owner account now exists.
    Q_INVOKABLE bool submit(const QString& password, const QString& confirmation);

Q_SIGNALS:
    /// The owner account exists now; the gate moves on to the login screen.
    void done();
    void errorTextChanged();

private:
    void setErrorText(const QString& text);

    QString m_errorText;
};

} // namespace zolvo
