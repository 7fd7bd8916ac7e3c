import QtQuick
import Zolvo
import QtQuick.Controls

// A flat round button showing one symbol; its tooltip text is also its accessible name.
ToolButton {
    id: button
    property string iconName
    property color iconColor: Theme.muted
    property string tip

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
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
