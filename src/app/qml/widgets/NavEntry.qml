import QtQuick
import Zolvo
import QtQuick.Controls

// One navigation entry: a symbol over its caption; dark brown and bold when selected, grey otherwise.
AbstractButton {
    id: entry
    property string caption
    property string iconName
    property bool selected: false
    property color tint: selected ? Theme.primary : Theme.muted

    text: caption
    checkable: false
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: caption
    Accessible.selected: selected

    background: Rectangle {
        anchors.fill: parent
        anchors.margins: 6
        radius: 12
        color: entry.selected ? Theme.surfaceWarm : entry.hovered ? Theme.surfaceSubtle : "transparent"
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 2
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: entry.iconName
                color: entry.tint
                size: 26
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: entry.caption
                color: entry.tint
                font.bold: entry.selected
                font.pixelSize: Theme.fontCaption
            }
        }
    }
}
