import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The cashier's home: the table overview and the sales report, with a side rail when the window
// is wider than Theme.railBreakpoint and a bottom bar otherwise.
Rectangle {
    id: shell
    objectName: "cashierMainScreen"

    /// True when opened over the owner's back office: the rail then offers the way back.
    property bool openedOnTop: false
    /// 0 = tables, 1 = report.
    property int selectedTab: 0
    /// Identity of the report page; a new value makes it start afresh.
    property int reportKey: 0
    readonly property bool wide: width > Theme.railBreakpoint
    signal closeRequested()

    readonly property var tabs: [
        { caption: "ໂຕະ", icon: "table", selectedIcon: "table-filled" },
        { caption: "ລາຍງານ", icon: "chart", selectedIcon: "chart-filled" }
    ]

    color: Theme.primary

    /// The tab handler: every selection of the report starts it afresh.
    function selectTab(index) {
        if (index === 1)
            reportKey += 1
        selectedTab = index
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        NavRail {
            visible: shell.wide
            Layout.fillHeight: true
            entries: shell.tabs
            currentIndex: shell.selectedTab
            onEntrySelected: index => shell.selectTab(index)

            NavEntry {
                objectName: "homeButton"
                visible: shell.openedOnTop
                width: parent.width
                height: 72
                caption: "ໜ້າຫຼັກ"
                iconName: "home"
                ToolTip.visible: hovered
                ToolTip.text: "ໜ້າຫຼັກ"
                onClicked: shell.closeRequested()
            }
        }
        Rectangle {
            visible: shell.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: "#D7CCC8"
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: pages
                Layout.fillWidth: true
                Layout.fillHeight: true

                // Wide: only the selected page exists, built afresh on each switch.
                // Narrow: both stay alive on top of each other, only the selected one visible.
                Loader {
                    anchors.fill: parent
                    active: !shell.wide || shell.selectedTab === 0
                    visible: shell.selectedTab === 0
                    sourceComponent: TableOverviewScreen {}
                }
                Repeater {
                    model: !shell.wide || shell.selectedTab === 1 ? [shell.reportKey] : []
                    delegate: CashierReportScreen {
                        required property int modelData
                        width: pages.width
                        height: pages.height
                        reportKey: modelData
                        visible: shell.selectedTab === 1
                    }
                }
            }

            NavBar {
                visible: !shell.wide
                Layout.fillWidth: true
                entries: shell.tabs
                currentIndex: shell.selectedTab
                onEntrySelected: index => shell.selectTab(index)
            }
        }
    }
}
