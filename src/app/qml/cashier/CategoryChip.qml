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
        color: chip.selected ? Theme.primary : Theme.surfaceMuted
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    contentItem: Label {
        id: caption
        text: chip.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.fontBody
        font.bold: chip.selected
        color: chip.selected ? Theme.textOnPrimary : Theme.textStrong
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
