pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The side navigation of the wide layout (wider than Theme.railBreakpoint): white, every caption
// shown, the selected entry bold and dark brown, the others grey. Items put inside it (a home
// button, say) sit at its bottom.
Rectangle {
    id: rail
    objectName: "navRail"
    // Each entry: { caption, icon, selectedIcon } and optionally { name } (its object name).
    property var entries: []
    property int currentIndex: 0
    default property alias footer: footerColumn.data
    signal entrySelected(int index)

    implicitWidth: 96
    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 4

        Repeater {
            model: rail.entries
            delegate: NavEntry {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredHeight: 72
                // An entry may carry an object name ("name") for tests and tools to find it by.
                objectName: modelData.name || ""
                caption: modelData.caption
                iconName: selected ? modelData.selectedIcon : modelData.icon
                selected: index === rail.currentIndex
                onClicked: rail.entrySelected(index)
            }
        }
        Item {
            Layout.fillHeight: true
        }
        Column {
            id: footerColumn
            Layout.fillWidth: true
        }
    }
}
