import QtQuick
import Zolvo
import QtQuick.Controls

// A button of the order-taking screen: filled in its tone or plain text in its tone; its caption
// is its accessible name unless told otherwise.
Button {
    id: button
    property color tone: Theme.primary
    property bool filled: false

    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontMedium
    implicitHeight: 48
    leftPadding: 14
    rightPadding: 14
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: text


    contentItem: Label {
        text: button.text
        font: button.font
        color: button.filled ? Theme.textOnPrimary : button.tone
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 8
        opacity: button.enabled ? 1 : 0.45
        color: button.filled ? (button.down ? Qt.darker(button.tone, 1.2) : button.tone)
                             : (button.down || button.hovered ? Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.12)
                                                              : "transparent")
    }

}
