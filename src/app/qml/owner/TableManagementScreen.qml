pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The owner's dining tables: every table, in use or closed, with its number and label.
Page {
    id: screen
    objectName: "tableManagementScreen"
    background: Rectangle { color: Theme.background }

    TableManagementViewModel {
        id: vm
        context: App
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }

    GridView {
        id: grid
        objectName: "tableGrid"
        anchors.fill: parent
        anchors.margins: 12
        visible: !vm.loading
        clip: true
        bottomMargin: 88
        // As many columns as fit with each card at most 180 wide, 12 apart.
        readonly property int columns: Math.max(1, Math.ceil((width + 12) / (180 + 12)))
        cellWidth: Math.floor((width + 12) / columns)
        cellHeight: (cellWidth - 12) / 1.1 + 12
        model: vm.tables
        onDragEnded: if (contentY < -72) vm.load()

        delegate: Item {
            id: cell
            required property var rowId
            required property string number
            required property string label
            required property bool isActive
            width: grid.cellWidth
            height: grid.cellHeight

            AbstractButton {
                id: card
                objectName: "tableCard"
                width: parent.width - 12
                height: parent.height - 12
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTr("ໂຕະ ") + cell.number + (cell.isActive ? "" : qsTr(" (ປິດ)"))
                onClicked: tableDialog.openFor(cell.rowId, cell.number, cell.label, cell.isActive)
                background: BackOfficeCard {
                    color: card.down ? Theme.surfaceWarm : Theme.surface
                }
                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 16
                        spacing: 4
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "table-filled"
                            size: 44
                            color: cell.isActive ? Theme.primary : Theme.hint
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("ໂຕະ ") + cell.number
                            font.pixelSize: Theme.fontLead
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            visible: cell.label !== ""
                            text: cell.label
                            color: Theme.muted
                            font.pixelSize: Theme.fontCaption
                            elide: Text.ElideRight
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            visible: !cell.isActive
                            text: qsTr("(ປິດ)")
                            color: Theme.error
                            font.pixelSize: Theme.fontCaption
                        }
                    }
                }
            }
        }
    }

    BackOfficeAddButton {
        objectName: "addTableButton"
        text: qsTr("ເພີ່ມໂຕະ")
        onClicked: tableDialog.openFor(-1, "", "", true)
    }

    Dialog {
        id: tableDialog
        objectName: "tableDialog"
        property int tableId: -1
        property string storedNumber
        // The delete question opens once this dialog is gone.
        property bool deleteAsked: false

        function openFor(id, number, label, active) {
            tableId = id
            storedNumber = number
            numberField.text = number
            labelField.text = label
            activeSwitch.checked = active
            vm.clearFormError()
            deleteAsked = false
            open()
            numberField.forceActiveFocus()
        }
        // Closes only once stored: a refused number keeps the dialog, what was typed and the
        // reason beside the field.
        function save() {
            if (vm.saveTable(tableId, numberField.text, labelField.text, activeSwitch.checked))
                close()
            else
                numberField.forceActiveFocus()
        }

        title: tableId < 0 ? qsTr("ເພີ່ມໂຕະ") : qsTr("ແກ້ໄຂໂຕະ")
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(420, screen.width - 32)
        onClosed: if (deleteAsked) confirmDelete.open()

        ColumnLayout {
            anchors.fill: parent
            spacing: 12
            LabeledField {
                id: numberField
                objectName: "tableNumberField"
                onAccepted: tableDialog.save()
                onTextChanged: vm.clearFormError()
                Layout.fillWidth: true
                label: qsTr("ເລກໂຕະ (ບໍ່ຊ້ຳ)")
                errorText: vm.formError
            }
            FieldError {
                objectName: "tableDialogError"
                text: vm.formError
            }
            LabeledField {
                id: labelField
                objectName: "tableLabelField"
                onAccepted: tableDialog.save()
                Layout.fillWidth: true
                label: qsTr("ປ້າຍ (ຕົວເລືອກ)")
            }
            Switch {
                id: activeSwitch
                objectName: "tableActiveSwitch"
                visible: tableDialog.tableId >= 0
                text: qsTr("ເປີດໃຊ້ງານ")
                Accessible.name: text
                Material.accent: Theme.primary
            }
        }

        footer: DialogButtonBox {
            Button {
                objectName: "tableDeleteButton"
                visible: tableDialog.tableId >= 0
                text: qsTr("ລົບ")
                flat: true
                Material.foreground: Theme.error
                Accessible.name: text
                onClicked: {
                    tableDialog.deleteAsked = true
                    tableDialog.close()
                }
            }
            Button {
                objectName: "cancelButton"
                text: qsTr("ຍົກເລີກ")
                flat: true
                Accessible.name: text
                onClicked: tableDialog.close()
            }
            BusyButton {
                objectName: "saveButton"
                text: qsTr("ບັນທຶກ")
                onClicked: tableDialog.save()
            }
        }
    }

    ConfirmDeleteDialog {
        id: confirmDelete
        // The number as stored when the table dialog opened, whatever was typed since.
        message: qsTr("ລົບໂຕະ ") + tableDialog.storedNumber + " ?"
        onConfirmed: vm.deleteTable(tableDialog.tableId)
    }
}
