/*
 * Puts an event filter on the window this item sits in and turns Return or Enter into Space for a
 * focused button. A window change moves the filter through watch; eventFilter then sends the
 * replacement key and swallows the original.
 */
#include "viewmodels/button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace zolvo {

ButtonKeys::ButtonKeys(QQuickItem* parent) : QQuickItem(parent)
{
    connect(this, &QQuickItem::windowChanged, this, &ButtonKeys::watch);
}

void ButtonKeys::watch(QQuickWindow* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyEvent || watched != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier, so that one is allowed; Ctrl+Enter or
    // Shift+Enter passes through untouched.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton"))
        return false;
    // The button's own Space handling does the rest: pressed look, click on release, no repeats.
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(focused, &space);
    // Stops the original key, or it would be delivered besides the Space.
    return true;
}

} // namespace zolvo
