import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The note of one cart line: up to 50 characters, saved without surrounding spaces.
Dialog {
    id: dialog
    objectName: "noteDialog"
    property CashierScreenViewModel model
    property string itemId
    property string nameLao

    title: qsTr("ໝາຍເຫດ: ") + nameLao
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function openFor(id, name) {
        itemId = id
        nameLao = name
        noteField.text = model.noteOf(id)
        open()
    }
    function save() {
        model.saveNote(itemId, noteField.text)
        close()
    }
    onOpened: noteField.forceActiveFocus()

    ColumnLayout {
        width: dialog.availableWidth
        TextField {
            id: noteField
            objectName: "noteField"
            Layout.fillWidth: true
            placeholderText: qsTr("ເຊັ່ນ: ບໍ່ໃສ່ຜັກ, ເຜັດໜ້ອຍ...")
            maximumLength: 50
            Accessible.name: qsTr("ໝາຍເຫດ")
            onAccepted: dialog.save()
        }
        Label {
            Layout.alignment: Qt.AlignRight
            text: noteField.length + "/50"
            color: Theme.muted
            font.pixelSize: Theme.fontSmall
        }
    }

    footer: DialogButtonBox {
        SalesButton {
            objectName: "noteCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            onClicked: dialog.close()
        }
        SalesButton {
            objectName: "noteSaveButton"
            text: qsTr("ບັນທຶກ")
            filled: true
            onClicked: dialog.save()
        }
    }
}
