import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// An outlined text field with its label as placeholder and accessible name, a symbol at its start
// and an optional control at its end.
TextField {
    id: field
    property string label
    property string iconName
    property Item trailing: null

    placeholderText: label
    Accessible.name: label
    selectByMouse: true
    font.pixelSize: Theme.fontLarge
    leftPadding: iconName !== "" ? 48 : 14
    rightPadding: trailing ? trailing.width + 8 : 14
    topPadding: 14
    bottomPadding: 14
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 52
        radius: 8
        color: field.enabled ? Theme.surface : Theme.surfaceHover
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.fieldBorder
    }

    onTrailingChanged: if (trailing) {
        trailing.parent = field
        trailing.anchors.right = field.right
        trailing.anchors.rightMargin = 4
        trailing.anchors.verticalCenter = field.verticalCenter
    }

    Icon {
        visible: field.iconName !== ""
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: field.iconName
        color: field.activeFocus ? Theme.primary : Theme.muted
        size: 22
    }
}
