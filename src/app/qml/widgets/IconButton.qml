import QtQuick
import Zolvo
import QtQuick.Controls

// The program's one symbol button: flat, round, at least a finger wide, reachable with Tab and
// pressed with Enter or Space; its tooltip text is also its accessible name.
ToolButton {
    id: button
    property string iconName
    property color iconColor: Theme.muted
    property string tip

    // A finger's width: 44 px is the smallest target a touch screen hits reliably.
    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.TabFocus
    Accessible.name: tip
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 500

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            color: button.iconColor
            size: 22
        }
    }
}
