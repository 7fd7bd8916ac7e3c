import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The back office's form pattern: the caller's fields, "ຍົກເລີກ" and "ບັນທຶກ". Saving does not
// close the dialog by itself: the caller closes it once the store succeeded, so a refused input
// keeps what was typed. Closing it any other way counts as cancelling.
Dialog {
    id: dialog
    objectName: "formDialog"
    default property alias fields: fieldColumn.data
    property bool busy: false
    signal saveRequested()
    signal cancelled()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    property bool saved: false
    onAboutToShow: saved = false
    onClosed: if (!saved) cancelled()

    /// Closes the dialog after a successful save.
    function finish() {
        saved = true
        close()
    }

    ScrollView {
        anchors.fill: parent
        implicitHeight: fieldColumn.implicitHeight
        contentWidth: availableWidth
        ColumnLayout {
            id: fieldColumn
            width: dialog.availableWidth
            spacing: 12
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: "ຍົກເລີກ"
            flat: true
            enabled: !dialog.busy
            Accessible.name: text
            onClicked: dialog.close()
        }
        BusyButton {
            objectName: "saveButton"
            text: "ບັນທຶກ"
            busy: dialog.busy
            onClicked: dialog.saveRequested()
        }
    }
}
