import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The owner's home: today's dashboard and the menu, staff, table and settings pages, with a side
// rail when the window is wider than Theme.railBreakpoint and a bottom bar otherwise. The last
// entry opens the cashier shell on top and leaves the selected page as it is.
AdaptiveShell {
    id: owner
    objectName: "ownerScreen"

    /// The index in `entries` of the page shown.
    property int selectedIndex: 0
    /// One bit per entry index that has been shown; only those pages are built.
    property int visitedPages: 0
    onSelectedIndexChanged: visitedPages |= 1 << selectedIndex

    // The one list of the owner's pages, in navigation order: each entry's caption and icons, and
    // the page it shows. An entry without a page is an action.
    entries: [
        { caption: qsTr("ພາບລວມ"), icon: "dashboard", selectedIcon: "dashboard-filled", page: dashboardPage },
        { caption: qsTr("ເມນູ"), icon: "restaurant", selectedIcon: "restaurant", page: menuPage },
        { caption: qsTr("ພະນັກງານ"), icon: "people", selectedIcon: "people-filled", page: staffPage },
        { caption: qsTr("ໂຕະ"), icon: "table", selectedIcon: "table-filled", page: tablesPage },
        { caption: qsTr("ການຕັ້ງຄ່າ"), icon: "settings", selectedIcon: "settings-filled", page: settingsPage },
        { caption: qsTr("ປະຫວັດກະ"), icon: "money", selectedIcon: "money", page: shiftsPage },
        { caption: qsTr("ຮັບເງິນ"), icon: "point-of-sale", selectedIcon: "point-of-sale-filled", name: "openCashierButton" }
    ]
    currentIndex: selectedIndex
    onEntrySelected: index => onNavTap(index)
    Component.onCompleted: {
        visitedPages |= 1 << selectedIndex
        forceActiveFocus()
    }

    function onNavTap(index) {
        if (entries[index].page)
            selectedIndex = index
        else
            App.navigator.openCashierShell()
    }

    // The no-printer message's way to the printer settings.
    Connections {
        target: App.navigator
        function onPrinterSettingsRequested() {
            owner.selectedIndex = owner.settingsIndex
            Qt.callLater(() => {
                const page = pagesRepeater.itemAt(owner.settingsIndex)
                if (page && page.item)
                    page.item.revealPrinter()
            })
        }
    }
    readonly property int settingsIndex: 4

    // Lives as long as the shell, so its 30-second reload keeps running under the cashier shell.
    DashboardViewModel {
        id: dashboard
        objectName: "dashboardViewModel"
        context: App
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScreenHeader {
            objectName: "ownerTopBar"
            Layout.fillWidth: true
            title: dashboard.shopName
            titleName: "ownerTitle"
            titleSize: Theme.fontTitle
            subtitle: owner.selectedIndex === 0 ? dashboard.lastUpdatedText
                                                : owner.entries[owner.selectedIndex].caption
            subtitleName: "ownerSubtitle"

            IconButton {
                objectName: "dashboardRefreshButton"
                visible: owner.selectedIndex === 0
                iconName: "refresh"
                iconColor: Theme.textOnPrimary
                tip: qsTr("ໂຫລດໃໝ່")
                onClicked: dashboard.load()
            }
            IconButton {
                objectName: "ownerSignOutButton"
                iconName: "logout"
                iconColor: Theme.textOnPrimary
                tip: qsTr("ອອກຈາກລະບົບ")
                onClicked: App.signOut()
            }
        }

        // A page is built on its first visit (so signing in reads only the dashboard) and then
        // keeps its state while the owner moves between pages.
        StackLayout {
            objectName: "ownerPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: owner.selectedIndex

            Repeater {
                id: pagesRepeater
                // By count, not by the list itself: a new language gives the list new captions,
                // and a list model would then build every page afresh, dropping what the owner
                // had typed or opened on it.
                model: owner.entries.length
                delegate: Loader {
                    required property int index

                    active: owner.visitedPages & (1 << index)
                    sourceComponent: owner.entries[index].page ?? null
                }
            }
        }
    }

    Component {
        id: dashboardPage
        DashboardPage {
            viewModel: dashboard
        }
    }
    Component {
        id: menuPage
        MenuManagementScreen {}
    }
    Component {
        id: staffPage
        StaffScreen {}
    }
    Component {
        id: tablesPage
        TableManagementScreen {}
    }
    Component {
        id: settingsPage
        SettingsScreen {}
    }
    Component {
        id: shiftsPage
        ShiftHistoryPage {}
    }
}
