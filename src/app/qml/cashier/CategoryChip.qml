import QtQuick
import Zolvo
import QtQuick.Controls

// A category chip of the menu grid: dark brown and bold when selected, light grey otherwise.
AbstractButton {
    id: chip
    property bool selected: false

    height: 44
    implicitWidth: caption.implicitWidth + 32
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected

    background: Rectangle {
        radius: 22
        color: chip.selected ? Theme.primary : "#EEEEEE"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    contentItem: Label {
        id: caption
        text: chip.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 14
        font.bold: chip.selected
        color: chip.selected ? "white" : "#212121"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
