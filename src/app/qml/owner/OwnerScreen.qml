import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The owner's home: today's dashboard and the menu, staff, table and settings pages, with a side
// rail when the window is wider than Theme.railBreakpoint and a bottom bar otherwise. The sixth
// entry opens the cashier shell on top and leaves the selected page as it is.
AdaptiveShell {
    id: owner
    objectName: "ownerScreen"

    /// 0 dashboard, 1 menu, 2 staff, 3 tables, 4 settings.
    property int selectedIndex: 0
    /// One bit per page index that has been shown; only those pages are built.
    property int visitedPages: 0
    onSelectedIndexChanged: visitedPages |= 1 << selectedIndex

    entries: [
        { caption: "ພາບລວມ", icon: "dashboard", selectedIcon: "dashboard-filled" },
        { caption: "ເມນູ", icon: "restaurant", selectedIcon: "restaurant" },
        { caption: "ພະນັກງານ", icon: "people", selectedIcon: "people-filled" },
        { caption: "ໂຕະ", icon: "table", selectedIcon: "table-filled" },
        { caption: "ການຕັ້ງຄ່າ", icon: "settings", selectedIcon: "settings-filled" },
        { caption: "ຮັບເງິນ", icon: "point-of-sale", selectedIcon: "point-of-sale-filled", name: "openCashierButton" }
    ]
    currentIndex: selectedIndex
    onEntrySelected: index => onNavTap(index)
    Component.onCompleted: {
        visitedPages |= 1 << selectedIndex
        forceActiveFocus()
    }

    function onNavTap(index) {
        if (index === 5)
            App.navigator.openCashierShell()
        else
            selectedIndex = index
    }

    // Lives as long as the shell, so its 30-second reload keeps running under the cashier shell.
    DashboardViewModel {
        id: dashboard
        objectName: "dashboardViewModel"
        context: App
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            objectName: "ownerTopBar"
            Layout.fillWidth: true
            background: Rectangle {
                implicitHeight: 60
                color: Theme.primary
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "ownerTitle"
                        Layout.fillWidth: true
                        text: dashboard.shopName
                        color: Theme.textOnPrimary
                        font.bold: true
                        font.pixelSize: 18
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "ownerSubtitle"
                        Layout.fillWidth: true
                        text: owner.selectedIndex === 0 ? dashboard.lastUpdatedText
                                                        : owner.entries[owner.selectedIndex].caption
                        color: Theme.textOnPrimary
                        opacity: 0.7
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
                IconButton {
                    objectName: "dashboardRefreshButton"
                    visible: owner.selectedIndex === 0
                    iconName: "refresh"
                    iconColor: Theme.textOnPrimary
                    tip: "ໂຫລດໃໝ່"
                    onClicked: dashboard.load()
                }
                IconButton {
                    objectName: "ownerSignOutButton"
                    iconName: "logout"
                    iconColor: Theme.textOnPrimary
                    tip: "ອອກຈາກລະບົບ"
                    onClicked: App.signOut()
                }
            }
        }

        // A page is built on its first visit (so signing in reads only the dashboard) and then
        // keeps its state while the owner moves between pages.
        StackLayout {
            objectName: "ownerPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: owner.selectedIndex

            DashboardPage {
                viewModel: dashboard
            }
            Loader {
                active: owner.visitedPages & (1 << 1)
                sourceComponent: MenuManagementScreen {}
            }
            Loader {
                active: owner.visitedPages & (1 << 2)
                sourceComponent: StaffScreen {}
            }
            Loader {
                active: owner.visitedPages & (1 << 3)
                sourceComponent: TableManagementScreen {}
            }
            Loader {
                active: owner.visitedPages & (1 << 4)
                sourceComponent: SettingsScreen {}
            }
        }
    }
}
