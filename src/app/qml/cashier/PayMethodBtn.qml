import QtQuick
import Zolvo
import QtQuick.Controls

// A payment method tile: symbol above label, dark brown when selected.
AbstractButton {
    id: tile
    property string symbol
    property bool selected: false

    implicitHeight: 72
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: selected

    background: Rectangle {
        radius: 10
        color: tile.selected ? Theme.primary : Theme.surfaceMuted
        Behavior on color { ColorAnimation { duration: 180 } }
    }
    contentItem: Column {
        spacing: 4
        topPadding: 10
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tile.symbol
            size: 26
            color: tile.selected ? Theme.textOnPrimary : Theme.muted
            Behavior on color { ColorAnimation { duration: 180 } }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tile.text
            font.pixelSize: Theme.fontCaption
            font.bold: tile.selected
            color: tile.selected ? Theme.textOnPrimary : Theme.muted
            Behavior on color { ColorAnimation { duration: 180 } }
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
