#pragma once

#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QString>

namespace zolvo {

/// The first start without users: asks for the owner's password, then seeds the database with
/// it. The password is hashed by the seed and otherwise never kept, logged or shown. A refusal
/// shows as `errorText`, the red message under the fields.
class FirstRunViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int kMinimumLength = 4;
    static inline const QString kTooShortMessage = QStringLiteral(QT_TR_NOOP("ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 4 ຕົວອັກສອນ"));
    static inline const QString kMismatchMessage = QStringLiteral(QT_TR_NOOP("ລະຫັດຜ່ານທັງສອງຊ່ອງບໍ່ກົງກັນ"));

    explicit FirstRunViewModel(QObject* parent = nullptr);

    /// Checks both entries and seeds the database; true when the owner account now exists.
    Q_INVOKABLE bool submit(const QString& password, const QString& confirmation);

Q_SIGNALS:
    /// The owner account exists now; the gate moves on to the login screen.
    void done();
};

} // namespace zolvo
