import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The cashier's sales report: period chips, count and sum, the paid orders of the period with
// their detail and reprint, and the CSV exports. The shell creates it anew for every selection
// of the report tab, so each visit starts at "today".
Page {
    id: screen
    objectName: "cashierReportScreen"
    property int reportKey: 0

    readonly property var periods: [
        { value: "today", label: qsTr("ມື້ນີ້") },
        { value: "yesterday", label: qsTr("ມື້ວານ") },
        { value: "last7", label: qsTr("7 ມື້") },
        { value: "last30", label: qsTr("30 ມື້") },
        { value: "custom", label: qsTr("ກຳນົດ") }
    ]

    function localDate(text) {
        if (!text)
            return new Date(NaN)
        const p = text.split("-")
        return new Date(Number(p[0]), Number(p[1]) - 1, Number(p[2]))
    }
    function dayText(d) { return Qt.formatDate(d, "yyyy-MM-dd") }

    function choosePeriod(value) {
        if (value === "custom") {
            picker.open()
            return
        }
        vm.selectPeriod(value)
    }
    function openDetail(orderId) {
        if (vm.showOrderDetail(orderId))
            detailDialog.open()
    }

    CashierReportViewModel {
        id: vm
        context: App
        onSaveFileRequested: (title, suggestedName) => {
            saveDialog.title = title
            saveDialog.openIn("", suggestedName)
        }
        onOverwriteConfirmationRequested: fileName => {
            overwriteDialog.fileName = fileName
            overwriteDialog.open()
        }
    }

    background: Rectangle { color: Theme.background }

    header: ScreenHeader {
        objectName: "reportHeader"
        title: qsTr("ລາຍງານ")

        Label {
            visible: App.auth.signedIn && screen.width > 560
            text: App.auth.displayName
            color: Theme.lineWarm
            font.pixelSize: Theme.fontBody
            Layout.rightMargin: 4
        }
        IconButton {
            id: exportButton
            objectName: "exportButton"
            iconName: "download"
            iconColor: Theme.textOnPrimary
            tip: qsTr("ດາວໂຫລດ CSV")
            enabled: !vm.exporting
            // The tip would cover the menu's first entry while the pointer rests here.
            ToolTip.visible: hovered && !exportMenu.visible
            onClicked: exportMenu.open()

            Menu {
                id: exportMenu
                objectName: "exportMenu"
                x: exportButton.width - width
                y: exportButton.height
                MenuItem {
                    objectName: "exportOrdersItem"
                    text: qsTr("ລາຍການອໍເດີ")
                    Accessible.name: text
                    font.family: Theme.fontFamily
                    onTriggered: vm.requestExport("orders")
                }
                MenuItem {
                    objectName: "exportItemsItem"
                    text: qsTr("ລາຍລະອຽດແຕ່ລະລາຍການ")
                    Accessible.name: text
                    font.family: Theme.fontFamily
                    onTriggered: vm.requestExport("items")
                }
                MenuItem {
                    objectName: "exportVoidsItem"
                    text: qsTr("ລາຍການທີ່ຍົກເລີກ")
                    Accessible.name: text
                    font.family: Theme.fontFamily
                    onTriggered: vm.requestExport("voids")
                }
            }
        }
        IconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            iconColor: Theme.textOnPrimary
            tip: qsTr("ໂຫຼດຄືນ")
            onClicked: vm.load()
        }
        IconButton {
            objectName: "signOutButton"
            iconName: "logout"
            iconColor: Theme.textOnPrimary
            tip: qsTr("ອອກຈາກລະບົບ")
            onClicked: App.signOut()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        LeftOutNotice {
            Layout.margins: 12
            text: vm.leftOutText
        }

        // The period chips: one row that scrolls sideways on a narrow window.
        Flickable {
            objectName: "periodChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            contentWidth: chipRow.implicitWidth + 24
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: chipRow
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: screen.periods
                    delegate: Button {
                        id: chip
                        required property var modelData
                        readonly property bool selected: vm.period === modelData.value
                        objectName: "chip_" + modelData.value
                        text: modelData.label
                        checkable: false
                        implicitHeight: 44
                        leftPadding: 18
                        rightPadding: 18
                        topInset: 0
                        bottomInset: 0
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontMedium
                        Accessible.name: text
                        Accessible.checkable: true
                        Accessible.checked: selected
                        onClicked: screen.choosePeriod(modelData.value)
                        contentItem: Label {
                            text: chip.text
                            font: chip.font
                            color: chip.selected ? Theme.textOnPrimary : Theme.primary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            radius: 22
                            color: chip.selected ? Theme.primary : chip.down ? Theme.lineWarm : Theme.surface
                            border.width: 1
                            border.color: chip.selected ? Theme.primary : Theme.borderWarm
                        }
                    }
                }
            }
        }

        // Count on the left, sum on the right: the last successful load's.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            Label {
                objectName: "summaryCount"
                text: vm.count + qsTr(" ລາຍການ", "count of paid orders")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontMedium
                Layout.fillWidth: true
            }
            Button {
                objectName: "voidListButton"
                visible: vm.voids.length > 0
                flat: true
                implicitHeight: 44
                text: qsTr("ຍົກເລີກ ") + vm.voids.length + qsTr(" ລາຍການ")
                font.family: Theme.fontFamily
                Material.foreground: Theme.error
                Accessible.name: text
                onClicked: voidListDialog.open()
            }
            Label {
                objectName: "summaryTotal"
                text: qsTr("ລວມ: ") + vm.totalText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLead
                font.bold: true
                color: Theme.primary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.lineWarm
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "reportLoading"
                anchors.centerIn: parent
                running: vm.loading
                visible: vm.loading
                Material.accent: Theme.primary
            }
            Label {
                objectName: "emptyReport"
                anchors.centerIn: parent
                visible: !vm.loading && vm.count === 0
                text: qsTr("ບໍ່ມີຂໍ້ມູນໃນຊ່ວງນີ້")
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
            }
            ListView {
                id: orderList
                objectName: "orderList"
                anchors.fill: parent
                visible: !vm.loading && vm.count > 0
                clip: true
                model: vm.orders
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property var orderId
                    required property string title
                    required property string subtitle
                    required property string totalText
                    readonly property bool reprinting: vm.reprintingId === orderId
                    objectName: "order_" + title.substring(1)
                    width: orderList.width
                    implicitHeight: Math.max(64, content.implicitHeight + 20)
                    Accessible.name: title + ", " + subtitle + ", " + totalText
                    onClicked: screen.openDetail(orderId)
                    background: Rectangle {
                        color: entry.down ? Theme.surfaceWarm : entry.hovered ? Theme.surfaceWarmHover : Theme.surface
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: Theme.surfaceWarm
                        }
                    }
                    contentItem: RowLayout {
                        id: content
                        spacing: 12
                        Icon {
                            name: "receipt"
                            color: Theme.secondary
                            size: 26
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                text: entry.title
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontLarge
                                font.weight: Font.DemiBold
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: "subtitle"
                                text: entry.subtitle
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontCaption
                                color: Theme.muted
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            text: entry.totalText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontLarge
                            font.bold: true
                            color: Theme.primary
                        }
                        Item {
                            implicitWidth: 44
                            implicitHeight: 44
                            BusyIndicator {
                                objectName: "reprintSpinner"
                                anchors.centerIn: parent
                                width: 28
                                height: 28
                                visible: entry.reprinting
                                running: entry.reprinting
                                Material.accent: Theme.primary
                            }
                            IconButton {
                                objectName: "reprintButton"
                                anchors.centerIn: parent
                                visible: !entry.reprinting
                                iconName: "print"
                                iconColor: Theme.secondary
                                tip: qsTr("ພິມໃບບິນຄືນ")
                                onClicked: vm.reprint(entry.orderId)
                            }
                        }
                    }
                }
            }
        }
    }

    DateRangePickerDialog {
        id: picker
        parent: Overlay.overlay
        minimumDate: screen.localDate(vm.earliestPickable)
        maximumDate: screen.localDate(vm.latestPickable)
        initialFirst: vm.hasCustomRange ? screen.localDate(vm.customStart) : new Date(NaN)
        initialLast: vm.hasCustomRange ? screen.localDate(vm.customEnd) : new Date(NaN)
        onRangeChosen: (first, last) => {
            vm.setCustomRange(screen.dayText(first), screen.dayText(last))
            vm.selectPeriod("custom")
        }
        // Cancelled: "custom" is selected all the same, with its earlier days or today.
        onCancelled: vm.selectPeriod("custom")
    }

    CashierReportDetailDialog {
        id: detailDialog
        parent: Overlay.overlay
        report: vm
    }

    FileChooserDialog {
        id: saveDialog
        objectName: "saveCsvDialog"
        saveMode: true
        nameFilters: ["*.csv"]
        defaultSuffix: "csv"
        filterLabel: "CSV (*.csv)"
        onFileChosen: file => vm.chooseExportFile(file)
        onCancelled: vm.cancelExport()
    }

    Dialog {
        id: overwriteDialog
        objectName: "overwriteDialog"
        property string fileName
        property bool chosen: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 32)
        modal: true
        title: qsTr("ມີໄຟລ໌ຊື່ນີ້ແລ້ວ")
        onAboutToShow: chosen = false
        onClosed: if (!chosen) vm.cancelExport()

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            text: overwriteDialog.fileName + qsTr("\nບັນທຶກທັບໄຟລ໌ເດີມບໍ່?")
        }
        footer: DialogButtonBox {
            Button {
                objectName: "overwriteCancelButton"
                text: qsTr("ຍົກເລີກ")
                flat: true
                Accessible.name: text
                onClicked: overwriteDialog.close()
            }
            Button {
                objectName: "overwriteConfirmButton"
                text: qsTr("ບັນທຶກທັບ")
                highlighted: true
                Material.accent: Theme.primary
                Accessible.name: text
                onClicked: {
                    overwriteDialog.chosen = true
                    overwriteDialog.close()
                    vm.confirmOverwrite()
                }
            }
        }
    }

    // The lines cancelled in the period: what, when, who and why.
    Dialog {
        id: voidListDialog
        objectName: "voidListDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(640, parent.width - 24)
        contentHeight: Math.max(60, voidList.contentHeight)
        height: Math.min(implicitHeight, parent.height - 24)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: qsTr("ລາຍການທີ່ຍົກເລີກ (") + vm.voids.length + ")"
        font.family: Theme.fontFamily

        ListView {
            id: voidList
            objectName: "voidList"
            anchors.fill: parent
            clip: true
            model: vm.voids
            spacing: 6
            ScrollBar.vertical: ScrollBar {}
            delegate: ColumnLayout {
                id: voidRow
                required property var modelData
                width: voidList.width
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: voidRow.modelData.quantity + "× " + voidRow.modelData.name
                        elide: Text.ElideRight
                        font.pixelSize: Theme.fontMedium
                    }
                    Label {
                        text: voidRow.modelData.amountText
                        color: Theme.error
                        font.bold: true
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("ເຫດຜົນ: ") + voidRow.modelData.reason
                    wrapMode: Text.Wrap
                    color: Theme.textBody
                }
                Label {
                    Layout.fillWidth: true
                    text: [voidRow.modelData.order,
                           voidRow.modelData.table !== "" ? qsTr("ໂຕະ ") + voidRow.modelData.table : "",
                           voidRow.modelData.by !== "" ? qsTr("ໂດຍ ") + voidRow.modelData.by : "",
                           voidRow.modelData.at].filter(t => t !== "").join("  ·  ")
                    color: Theme.muted
                    font.pixelSize: Theme.fontCaption
                    elide: Text.ElideRight
                }
                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.lineWarm }
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "voidListExport"
                text: qsTr("ບັນທຶກ CSV")
                flat: true
                Accessible.name: text
                onClicked: { voidListDialog.close(); vm.requestExport("voids") }
            }
            Button {
                objectName: "voidListClose"
                text: qsTr("ປິດ")
                flat: true
                Accessible.name: text
                onClicked: voidListDialog.close()
            }
        }
    }
}
