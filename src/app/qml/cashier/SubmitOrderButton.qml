import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Table mode's main button: sends the cart to the kitchen; shows its progress while sending.
SalesButton {
    id: button
    objectName: "submitOrderButton"
    property CashierScreenViewModel model

    text: model && model.sending ? qsTr("ກຳລັງສ່ົງ...") : qsTr("ສ່ົງໄປຄົວ")
    tone: Theme.attention
    filled: true
    enabled: model && model.cart.itemCount > 0 && !model.sending
    onClicked: model.submit()

    contentItem: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        BusyIndicator {
            visible: button.model && button.model.sending
            running: visible
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Material.accent: Theme.textOnPrimary
        }
        Icon {
            visible: !(button.model && button.model.sending)
            name: "send"
            color: Theme.textOnPrimary
            size: 18
        }
        Label {
            text: button.text
            color: Theme.textOnPrimary
            font: button.font
        }
        Item { Layout.fillWidth: true }
    }
}
