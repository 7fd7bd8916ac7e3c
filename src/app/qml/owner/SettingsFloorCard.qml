import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The owner's rules for the floor: approving a cashier's void, and a note when a table moves.
SettingsCard {
    id: card
    objectName: "floorRulesCard"
    title: qsTr("ການຍົກເລີກ ແລະ ການຍ້າຍໂຕະ")
    iconName: "lock"

    FloorRulesViewModel {
        id: rules
        context: App
    }

    Switch {
        objectName: "voidNeedsOwnerSwitch"
        Accessible.name: text
        Layout.fillWidth: true
        text: qsTr("ພະນັກງານຍົກເລີກລາຍການທີ່ສົ່ງແລ້ວ ຕ້ອງໃສ່ລະຫັດຜ່ານເຈົ້າຂອງຮ້ານ")
        checked: rules.voidNeedsOwner
        onToggled: rules.voidNeedsOwner = checked
    }
    Switch {
        objectName: "printMoveNoteSwitch"
        Accessible.name: text
        Layout.fillWidth: true
        text: qsTr("ພິມໃບແຈ້ງເມື່ອຍ້າຍ ຫຼື ລວມໂຕະ (ເຄື່ອງພິມໜ້າຮ້ານ)")
        checked: rules.printMoveNote
        onToggled: rules.printMoveNote = checked
    }
}
