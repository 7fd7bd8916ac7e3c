import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// The extended button at the bottom right of a back-office page: a symbol and a caption.
Button {
    id: button
    property string iconName: "add"

    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 16
    implicitHeight: 56
    leftPadding: 18
    rightPadding: 22
    topInset: 0
    bottomInset: 0
    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.fontLarge
    Accessible.name: text

    contentItem: Row {
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            color: Theme.textOnPrimary
            size: 22
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: Theme.textOnPrimary
        }
    }
    background: Rectangle {
        radius: 16
        color: button.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary
    }
}
