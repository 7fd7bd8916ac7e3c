import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// An outlined text field with its label as placeholder and accessible name, a symbol at its start
// and an optional control at its end. Once filled, the label stays visible as a caption at the
// top of the field, so a filled form still says what each value is. A non-empty errorText draws
// the border red (the form shows the sentence itself next to the field).
TextField {
    id: field
    property string label
    property string iconName
    property Item trailing: null
    property string errorText
    readonly property bool captionShown: text !== "" && label !== ""

    placeholderText: label
    Accessible.name: label
    selectByMouse: true
    font.pixelSize: Theme.fontLarge
    leftPadding: iconName !== "" ? 48 : 14
    rightPadding: trailing ? trailing.width + 8 : 14
    topPadding: captionShown ? 22 : 14
    bottomPadding: captionShown ? 6 : 14
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 52
        radius: 8
        color: field.enabled ? Theme.surface : Theme.surfaceHover
        border.width: field.activeFocus || field.errorText !== "" ? 2 : 1
        border.color: field.errorText !== "" ? Theme.error
                    : field.activeFocus ? Theme.primary : Theme.fieldBorder
    }

    Label {
        objectName: "fieldCaption"
        visible: field.captionShown
        x: field.leftPadding
        y: 4
        width: field.width - field.leftPadding - field.rightPadding
        text: field.label
        elide: Text.ElideRight
        color: field.errorText !== "" ? Theme.error : field.activeFocus ? Theme.primary : Theme.muted
        font.pixelSize: Theme.fontCaption
        Accessible.ignored: true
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
