import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A yes/no question of the order-taking screen: "ຍົກເລີກ" and a red action button.
Dialog {
    id: dialog
    property string message
    property string actionText
    signal confirmed()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: cancelButton.forceActiveFocus()

    contentWidth: width - leftPadding - rightPadding
    contentHeight: messageLabel.implicitHeight
    Label {
        id: messageLabel
        width: dialog.contentWidth
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: Theme.fontMedium
    }
    footer: DialogButtonBox {
        SalesButton {
            id: cancelButton
            objectName: "confirmCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            onClicked: dialog.close()
        }
        SalesButton {
            objectName: "confirmActionButton"
            text: dialog.actionText
            filled: true
            tone: Theme.error
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
