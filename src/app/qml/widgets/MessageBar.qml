import QtQuick
import Zolvo
import QtQuick.Controls

// The short result message at the bottom of the window (see MessageCenter for colours and times).
Rectangle {
    id: bar
    objectName: "messageBar"
    readonly property color tone: App.messages.messageKind === MessageCenter.Success ? Theme.success
                                : App.messages.messageKind === MessageCenter.Warning ? Theme.warning
                                : App.messages.messageKind === MessageCenter.Info ? Theme.snackbar : Theme.error

    visible: App.messages.shown
    height: messageText.implicitHeight + 28
    radius: 6
    color: tone
    Accessible.role: Accessible.AlertMessage
    Accessible.name: App.messages.text

    Label {
        id: messageText
        objectName: "messageText"
        anchors.left: parent.left
        anchors.right: closeButton.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        text: App.messages.text
        color: Theme.textOnPrimary
        wrapMode: Text.Wrap
        font.pixelSize: Theme.fontMedium
    }
    ToolButton {
        id: closeButton
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "✕"
        Accessible.name: "ປິດ"
        ToolTip.text: "ປິດ"
        ToolTip.visible: hovered
        palette.buttonText: Theme.textOnPrimary
        onClicked: App.messages.dismiss()
    }
}
