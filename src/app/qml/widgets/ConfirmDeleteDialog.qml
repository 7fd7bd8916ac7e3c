import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The back office's deletion question: "ຢືນຢັນລົບ" with "ຍົກເລີກ" and a red "ລົບ". Closing it any
// other way counts as cancelling.
Dialog {
    id: dialog
    objectName: "confirmDeleteDialog"
    property string message
    property bool chosen: false
    signal confirmed()
    signal cancelled()

    title: qsTr("ຢືນຢັນລົບ")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    onAboutToShow: chosen = false
    onClosed: if (!chosen) cancelled()

    Label {
        width: parent.width
        text: dialog.message
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
        Button {
            objectName: "deleteButton"
            text: qsTr("ລົບ")
            Accessible.name: text
            highlighted: true
            Material.accent: Theme.error
            onClicked: {
                dialog.chosen = true
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
