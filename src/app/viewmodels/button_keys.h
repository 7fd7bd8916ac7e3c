#pragma once

#include <QQmlEngine>
#include <QQuickItem>

namespace zolvo {

/// Lets Enter press the focused button, as Space does, in the whole window it is put in. Qt Quick's
/// buttons only answer Space; a cashier at a keyboard expects Enter to work.
class ButtonKeys : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ButtonKeys(QQuickItem* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> m_window;
};

} // namespace zolvo
