import QtQuick
import Zolvo
import QtQuick.Controls

// A round symbol button of the back office: at least 44 px, reachable with Tab, pressed with
// Enter or Space; its tooltip text is its accessible name.
ToolButton {
    id: button
    property string iconName
    property color iconColor: Theme.muted
    property string tip

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.StrongFocus
    Accessible.name: tip
    ToolTip.visible: (hovered || visualFocus) && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 500

    contentItem: Item {
        BackOfficeIcon {
            anchors.centerIn: parent
            name: button.iconName
            color: button.iconColor
            size: 22
        }
    }
}
