import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A role's home: its pages with a side rail when the window is wider than Theme.railBreakpoint and a
// bottom bar otherwise. Both forms offer the same entries, and the same way back ("ໜ້າຫຼັກ") when
// the shell was opened over another one. Escape takes that way back too.
FocusScope {
    id: shell

    /// Each entry: { caption, icon, selectedIcon }.
    property var entries: []
    property int currentIndex: 0
    /// Shows the home entry (rail bottom, bar end) that emits homeRequested.
    property bool showHome: false
    readonly property bool wide: width > Theme.railBreakpoint
    /// The pages; they fill the area beside the rail or above the bar.
    default property alias pages: pageArea.data

    signal entrySelected(int index)
    signal homeRequested()

    focus: true
    Keys.onEscapePressed: event => {
        if (shell.showHome) {
            shell.homeRequested()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        NavRail {
            visible: shell.wide
            Layout.fillHeight: true
            entries: shell.entries
            currentIndex: shell.currentIndex
            onEntrySelected: index => shell.entrySelected(index)

            NavEntry {
                objectName: "homeButton"
                visible: shell.showHome
                width: parent.width
                height: 72
                caption: qsTr("ໜ້າຫຼັກ")
                iconName: "home"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("ໜ້າຫຼັກ")
                onClicked: shell.homeRequested()
            }
        }
        Rectangle {
            visible: shell.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Theme.lineWarm
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: pageArea
                objectName: "shellPages"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            NavBar {
                visible: !shell.wide
                Layout.fillWidth: true
                entries: shell.entries
                currentIndex: shell.currentIndex
                onEntrySelected: index => shell.entrySelected(index)

                NavEntry {
                    objectName: "homeButton"
                    visible: shell.showHome
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    caption: qsTr("ໜ້າຫຼັກ")
                    iconName: "home"
                    onClicked: shell.homeRequested()
                }
            }
        }
    }
}
