import QtQuick
import Zolvo

// The keyboard focus ring of the order-taking screen's controls: drawn around its parent while
// the parent has focus from the keyboard.
Rectangle {
    property Item target: parent
    property real inset: -3
    anchors.fill: target
    anchors.margins: inset
    visible: target && target.visualFocus === true
    color: "transparent"
    border.width: 2
    border.color: "#1E88E5"
    radius: 8
    z: 50
}
