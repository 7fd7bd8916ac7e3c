pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The bottom navigation of the narrow layout (at or below Theme.railBreakpoint).
Rectangle {
    id: bar
    objectName: "navBar"
    // Each entry: { caption, icon, selectedIcon } and optionally { name } (its object name).
    property var entries: []
    property int currentIndex: 0
    /// Items put into the bar after the entries (a home entry, say).
    default property alias extra: row.data
    signal entrySelected(int index)

    implicitHeight: 68
    color: Theme.surface

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.line
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.entries
            delegate: NavEntry {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.fillHeight: true
                // An entry may carry an object name ("name") for tests and tools to find it by.
                objectName: modelData.name || ""
                caption: modelData.caption
                iconName: selected ? modelData.selectedIcon : modelData.icon
                selected: index === bar.currentIndex
                onClicked: bar.entrySelected(index)
            }
        }
    }
}
