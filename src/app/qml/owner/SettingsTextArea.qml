import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A labelled two-line text box of the settings page; Tab moves on instead of typing a tab.
ColumnLayout {
    id: field
    property string label
    property alias text: input.text
    spacing: 4

    Label {
        text: field.label
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
    }
    TextArea {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        Layout.minimumHeight: 72
        Accessible.name: field.label
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font.pixelSize: Theme.fontLarge
        leftPadding: 12
        rightPadding: 12
        topPadding: 10
        bottomPadding: 10
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
        Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
        background: Rectangle {
            radius: 8
            color: Theme.surface
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.primary : Theme.fieldBorder
        }
    }
}
