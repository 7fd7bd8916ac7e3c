import QtQuick
import Zolvo
import QtQuick.Controls

// A small rounded status label: the colour at 12 % behind, a thin border at 40 %, bold text.
Rectangle {
    id: badge
    property alias text: label.text
    property color tint: Theme.muted

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 8
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)

    Label {
        id: label
        anchors.centerIn: parent
        color: badge.tint
        font.bold: true
        font.pixelSize: Theme.fontSmall
    }
}
