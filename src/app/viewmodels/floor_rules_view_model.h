#pragma once

#include "viewmodels/view_model.h"

#include <QObject>
#include <QQmlEngine>

namespace zolvo {

class Database;

/// The owner's switches for the floor: the owner's password on a cashier's void of a line already
/// sent, and the note of a table move on the counter ticket printer.
class FloorRulesViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool voidNeedsOwner READ voidNeedsOwner WRITE setVoidNeedsOwner NOTIFY changed)
    Q_PROPERTY(bool printMoveNote READ printMoveNote WRITE setPrintMoveNote NOTIFY changed)

public:
    explicit FloorRulesViewModel(QObject* parent = nullptr);

    bool voidNeedsOwner() const { return m_voidNeedsOwner; }
    void setVoidNeedsOwner(bool on);
    bool printMoveNote() const { return m_printMoveNote; }
    void setPrintMoveNote(bool on);

Q_SIGNALS:
    void changed();

protected:
    void contextReady() override;

private:
    /// Stores one switch; a failure says why and shows the stored state again.
    void store(void (*write)(Database&, bool), bool on);
    void read();

    bool m_voidNeedsOwner = false;
    bool m_printMoveNote = false;
};

} // namespace zolvo
