#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace zolvo {

/// Sets a view-model's busy flag for one flow and clears it on every way out, an exception
/// included, so a button is never left disabled for good. It also watches the view-model: after
/// each wait, `if (!busy.alive()) co_return;` drops the result of a screen that has closed.
class BusyScope
{
public:
    BusyScope(QObject* owner, std::function<void(bool)> setBusy) : m_owner(owner), m_setBusy(std::move(setBusy))
    {
        m_setBusy(true);
    }
    ~BusyScope()
    {
        if (m_owner)
            m_setBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    /// False once the view-model is gone.
    bool alive() const { return !m_owner.isNull(); }

private:
    QPointer<QObject> m_owner;
    std::function<void(bool)> m_setBusy;
};

} // namespace zolvo
