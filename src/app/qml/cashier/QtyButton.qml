import QtQuick
import Zolvo
import QtQuick.Controls

// A small rounded square with a plus or minus, tinted with its colour; its touch area stays at
// least 44 pixels whatever the square's edge.
AbstractButton {
    id: button
    property string symbol: "plus"
    property color tone: Theme.primary
    property real edge: 26
    property real symbolSize: 16

    implicitWidth: Math.max(44, edge)
    implicitHeight: Math.max(44, edge)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button

    background: Item {}
    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: button.edge
            height: button.edge
            radius: 6
            color: Qt.rgba(button.tone.r, button.tone.g, button.tone.b, button.down ? 0.3 : 0.15)
            border.color: Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.5)
            Icon {
                anchors.centerIn: parent
                name: button.symbol
                color: button.tone
                size: button.symbolSize
            }
        }
    }
}
