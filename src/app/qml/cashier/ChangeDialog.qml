import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// After a cash sale: the change to hand back, and the print warning when something did not print.
Dialog {
    id: dialog
    objectName: "changeDialog"
    property string warning
    property string changeText

    // Not modal: the next sale's first tap (a menu item, a table card) closes it and still reaches
    // the screen, so the change screen costs the cashier no extra tap.
    modal: false
    dim: false
    anchors.centerIn: Overlay.overlay
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: okButton.forceActiveFocus()

    header: RowLayout {
        spacing: 8
        Item { Layout.preferredWidth: 16 }
        Icon { name: "check"; color: Theme.success; size: 28; Layout.topMargin: 16 }
        Label {
            Layout.topMargin: 16
            text: qsTr("ຊຳລະສຳເລັດ")
            font.bold: true
            font.pixelSize: Theme.fontHeading
        }
    }
    ColumnLayout {
        width: dialog.availableWidth
        spacing: 8
        Label {
            objectName: "changeWarning"
            Layout.fillWidth: true
            visible: dialog.warning !== ""
            text: dialog.warning
            wrapMode: Text.Wrap
            font.bold: true
            color: Theme.attention
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("ເງິນທອນ")
            color: Theme.muted
        }
        Label {
            objectName: "changeAmount"
            Layout.alignment: Qt.AlignHCenter
            text: dialog.changeText
            font.bold: true
            font.pixelSize: Theme.fontHero
            color: Theme.primary
        }
    }
    footer: DialogButtonBox {
        SalesButton {
            id: okButton
            objectName: "changeOkButton"
            text: qsTr("ຕົກລົງ")
            filled: true
            onClicked: dialog.close()
        }
    }
}
