import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A labelled text field of the settings page: the label stays above the field while it is filled.
ColumnLayout {
    id: field
    property string label
    property alias text: input.text
    property alias placeholder: input.placeholderText
    property alias inputMethodHints: input.inputMethodHints
    property alias input: input
    spacing: 4

    Label {
        text: field.label
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
    }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        Accessible.name: field.label
        selectByMouse: true
        font.pixelSize: Theme.fontLarge
        leftPadding: 12
        rightPadding: 12
        background: Rectangle {
            implicitWidth: 120
            implicitHeight: 48
            radius: 8
            color: Theme.surface
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.primary : Theme.fieldBorder
        }
    }
}
