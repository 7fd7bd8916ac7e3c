import QtQuick
import Zolvo
import QtQuick.Controls

// The short result message at the bottom of the window (see MessageCenter for colours and times).
// The no-printer notice offers the owner a way to the printer settings and tells a cashier whom
// to ask.
Rectangle {
    id: bar
    objectName: "messageBar"
    readonly property color tone: App.messages.messageKind === MessageCenter.Success ? Theme.success
                                : App.messages.messageKind === MessageCenter.Warning ? Theme.warning
                                : App.messages.messageKind === MessageCenter.Info ? Theme.snackbar : Theme.error
    readonly property bool printerAction: App.messages.action === "printerSettings"
    readonly property bool ownerSignedIn: App.auth.role === "owner"

    visible: App.messages.shown
    height: Math.max(messageText.implicitHeight, actionButton.visible ? actionButton.implicitHeight : 0) + 28
    radius: 6
    color: tone
    Accessible.role: Accessible.AlertMessage
    Accessible.name: messageText.text

    Label {
        id: messageText
        objectName: "messageText"
        anchors.left: parent.left
        anchors.right: actionButton.visible ? actionButton.left : closeButton.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        text: bar.printerAction && !bar.ownerSignedIn
              ? App.messages.text + "\n" + App.messages.cashierActionHint : App.messages.text
        color: Theme.textOnPrimary
        wrapMode: Text.Wrap
        font.pixelSize: Theme.fontMedium
    }
    Button {
        id: actionButton
        objectName: "messageActionButton"
        visible: bar.printerAction && bar.ownerSignedIn
        anchors.right: closeButton.left
        anchors.verticalCenter: parent.verticalCenter
        text: App.messages.ownerActionText
        flat: true
        Accessible.name: text
        palette.buttonText: Theme.textOnPrimary
        font.bold: true
        onClicked: {
            App.messages.dismiss()
            App.navigator.openPrinterSettings()
        }
    }
    ToolButton {
        id: closeButton
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "✕"
        Accessible.name: qsTr("ປິດ")
        ToolTip.text: qsTr("ປິດ")
        ToolTip.visible: hovered
        palette.buttonText: Theme.textOnPrimary
        onClicked: App.messages.dismiss()
    }
}
