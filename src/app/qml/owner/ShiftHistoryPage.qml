pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The owner's shift history: each shift of the chosen period with its times, who opened and
// closed it, the starting cash, what the drawer should have held, what was counted and the
// difference; the list saves as CSV.
Page {
    id: page
    objectName: "shiftHistoryPage"

    ShiftHistoryViewModel {
        id: vm
        context: App
    }
    readonly property alias viewModel: vm

    background: Rectangle { color: Theme.background }

    header: ToolBar {
        background: Rectangle { color: Theme.surface }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            spacing: 8
            Repeater {
                model: [{ name: "today", label: qsTr("ມື້ນີ້") }, { name: "last7", label: qsTr("7 ມື້") },
                        { name: "last30", label: qsTr("30 ມື້") }]
                delegate: Button {
                    required property var modelData
                    objectName: "shiftPeriod_" + modelData.name
                    text: modelData.label
                    flat: vm.period !== modelData.name
                    highlighted: vm.period === modelData.name
                    Accessible.name: text
                    onClicked: vm.selectPeriod(modelData.name)
                }
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "shiftDifferenceTotal"
                text: qsTr("ສ່ວນຕ່າງລວມ: ") + vm.differenceTotal
                color: Theme.textSoft
                visible: !vm.empty && page.width > 560
            }
            IconButton {
                objectName: "shiftHistoryRefresh"
                iconName: "refresh"
                tip: qsTr("ໂຫລດໃໝ່")
                onClicked: vm.load()
            }
            IconButton {
                objectName: "shiftHistoryCsv"
                iconName: "download"
                tip: qsTr("ບັນທຶກ CSV")
                enabled: !vm.exporting && !vm.empty
                onClicked: vm.requestExport()
            }
        }
    }

    Label {
        objectName: "shiftHistoryEmpty"
        anchors.centerIn: parent
        visible: vm.empty && !vm.loading
        text: qsTr("ບໍ່ມີກະໃນຊ່ວງນີ້")
        color: Theme.muted
    }

    ListView {
        id: list
        objectName: "shiftHistoryList"
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        clip: true
        model: vm.shifts
        header: LeftOutNotice {
            width: list.width
            bottomPadding: 8
            text: vm.leftOutText
        }
        ScrollBar.vertical: ScrollBar {}
        // Wide windows read the figures in one row; narrow ones stack them under the times.
        readonly property bool wide: width > 900

        delegate: Rectangle {
            id: row
            required property string title
            required property string times
            required property string people
            required property string starting
            required property string expected
            required property string counted
            required property string difference
            required property int differenceSign
            required property bool isOpen
            width: ListView.view.width
            implicitHeight: content.implicitHeight + 20
            radius: Theme.cardRadius
            color: Theme.surface
            border.color: Theme.cardBorder

            GridLayout {
                id: content
                anchors.fill: parent
                anchors.margins: 10
                columns: list.wide ? 5 : 2
                columnSpacing: 16
                rowSpacing: 4

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.columnSpan: list.wide ? 1 : 2
                    spacing: 2
                    RowLayout {
                        Label { text: row.title; font.bold: true; font.pixelSize: Theme.fontMedium }
                        Label {
                            visible: row.isOpen
                            text: qsTr("ເປີດຢູ່")
                            color: Theme.success
                            font.bold: true
                            font.pixelSize: Theme.fontCaption
                        }
                    }
                    Label { text: row.times; color: Theme.textSoft; font.pixelSize: Theme.fontCaption }
                    Label { text: row.people; color: Theme.textSoft; font.pixelSize: Theme.fontCaption; visible: text !== "" }
                }
                Repeater {
                    model: [{ label: qsTr("ເງິນເລີ່ມຕົ້ນ"), value: row.starting },
                            { label: qsTr("ເງິນທີ່ຄວນມີ"), value: row.expected },
                            { label: qsTr("ເງິນທີ່ນັບໄດ້"), value: row.counted },
                            { label: qsTr("ສ່ວນຕ່າງ"), value: row.difference }]
                    delegate: ColumnLayout {
                        id: figure
                        required property var modelData
                        required property int index
                        // Wide: the same width in every row, so the figures stand in columns.
                        Layout.fillWidth: !list.wide
                        Layout.preferredWidth: list.wide ? 140 : -1
                        spacing: 0
                        Label { text: figure.modelData.label; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                        Label {
                            text: figure.modelData.value
                            font.bold: figure.index === 3
                            color: figure.index !== 3 || row.isOpen ? Theme.textBody
                                   : row.differenceSign < 0 ? Theme.error
                                   : row.differenceSign > 0 ? Theme.warning : Theme.success
                        }
                    }
                }
            }
        }
    }

    CsvSaveDialogs {
        model: vm
    }
}
