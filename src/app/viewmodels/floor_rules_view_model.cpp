/*
 * Holds two floor switches as copies of what the database stores. A setter passes the matching
 * write function to store(), which writes and then calls read(), so the members change only
 * through reading back.
 */
#include "viewmodels/floor_rules_view_model.h"

#include "app_context.h"
#include "services/floor_settings.h"
#include "services/readable_errors.h"
#include "utils/errors.h"
#include "viewmodels/message_center.h"

#include <QDebug>

namespace zolvo {

FloorRulesViewModel::FloorRulesViewModel(QObject* parent) : ViewModel(parent) {}

void FloorRulesViewModel::contextReady()
{
    read();
}

void FloorRulesViewModel::read()
{
    try {
        m_voidNeedsOwner = FloorSettings::voidNeedsOwner(app().database());
        m_printMoveNote = FloorSettings::printMoveNote(app().database());
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Settings] floor rules:" << exceptionMessage(e);
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Sent even after a failure, so a switch already flipped on screen is set back to the value
    // held here.
    Q_EMIT changed();
}

void FloorRulesViewModel::store(void (*write)(Database&, bool), bool on)
{
    if (!hasContext())
        return;
    try {
        write(app().database(), on);
        app().messages().showSuccess(tr("✓ ບັນທຶກແລ້ວ"));
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Settings] floor rules:" << exceptionMessage(e);
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    read();
}

void FloorRulesViewModel::setVoidNeedsOwner(bool on)
{
    // Compared with the value last read, so a binding that writes the same state back causes
    // neither a write nor a message.
    if (on != m_voidNeedsOwner)
        store(&FloorSettings::setVoidNeedsOwner, on);
}

void FloorRulesViewModel::setPrintMoveNote(bool on)
{
    if (on != m_printMoveNote)
        store(&FloorSettings::setPrintMoveNote, on);
}

} // namespace zolvo
