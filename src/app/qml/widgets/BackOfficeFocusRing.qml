import QtQuick
import Zolvo

// The ring a keyboard user sees around the focused control; fill the control with it.
Rectangle {
    property Item target: parent
    anchors.fill: parent
    anchors.margins: -3
    radius: 10
    color: "transparent"
    border.width: 2
    border.color: Theme.secondary
    visible: target && target.visualFocus === true
    Accessible.ignored: true
}
