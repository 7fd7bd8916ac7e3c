import QtQuick
import Zolvo

// The visible keyboard-focus mark: a dark-brown ring around the control it is placed in.
// Put it inside the control and bind `shown` to the control's visualFocus.
Rectangle {
    property bool shown: false
    anchors.fill: parent
    anchors.margins: -3
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Theme.primary
    visible: shown
    Accessible.ignored: true
}
