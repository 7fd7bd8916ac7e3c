import QtQuick
import Zolvo
import QtQuick.Controls

// A tile that is tapped to choose it: dark brown with white text when chosen, light grey
// otherwise.
AbstractButton {
    id: tile
    property bool chosen: false

    implicitHeight: 52
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: chosen

    background: Rectangle {
        radius: 10
        color: tile.chosen ? Theme.primary : Theme.surfaceMuted
    }
    contentItem: Label {
        text: tile.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: tile.chosen ? Theme.textOnPrimary : Theme.textBody
        font.bold: tile.chosen
        font.pixelSize: Theme.fontLarge
    }
}
