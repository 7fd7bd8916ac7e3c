import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The printing card: the receipt printer among the installed ones, the network kitchen printer
// with its connection test, the protocol, and saving and test printing.
SettingsCard {
    id: card
    required property SettingsPrinterViewModel viewModel
    title: qsTr("ການພິມ")
    iconName: "printer"

    Label {
        text: qsTr("ເຄື່ອງພິມໃບບິນ (ໜ້າຮ້ານ)")
        font.bold: true
        font.pixelSize: Theme.fontMedium
    }
    BusyIndicator {
        objectName: "printersLoading"
        visible: card.viewModel.loadingPrinters
        running: visible
        Layout.preferredHeight: 40
        Layout.preferredWidth: 40
    }
    ColumnLayout {
        visible: !card.viewModel.loadingPrinters && card.viewModel.printers.length === 0
        Layout.fillWidth: true
        spacing: 4
        Label {
            objectName: "noPrinterLabel"
            text: qsTr("ບໍ່ພົບເຄື່ອງພິມ")
            color: Theme.error
            font.bold: true
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("ກະລຸນາຕິດຕັ້ງ Driver ຂອງເຄື່ອງພິມກ່ອນ (ເຊື່ອມ USB ກໍ່ຕ້ອງຕິດຕັ້ງ) ແລະ ປິດ-ເປີດການຕັ້ງຄ່າອີກຄັ້ງ")
            color: Theme.muted
            font.pixelSize: Theme.fontCaption
            wrapMode: Text.Wrap
        }
    }
    ComboBox {
        id: printerBox
        objectName: "printerBox"
        visible: !card.viewModel.loadingPrinters && card.viewModel.printers.length > 0
        Layout.fillWidth: true
        model: card.viewModel.printers
        currentIndex: card.viewModel.printers.indexOf(card.viewModel.selectedPrinter)
        displayText: currentIndex < 0 ? qsTr("ເລືອກເຄື່ອງພິມ") : currentText
        Accessible.name: qsTr("ເລືອກເຄື່ອງພິມ")
        onActivated: index => card.viewModel.selectedPrinter = card.viewModel.printers[index]
    }
    Label {
        objectName: "missingPrinterWarning"
        visible: card.viewModel.missingPrinterWarning !== ""
        Layout.fillWidth: true
        text: card.viewModel.missingPrinterWarning
        color: Theme.warning
        wrapMode: Text.Wrap
    }

    Switch {
        objectName: "kitchenSwitch"
        Layout.fillWidth: true
        text: qsTr("ໃຊ້ເຄື່ອງພິມຄົວແຍກ (ESC/POS over TCP/IP)")
        Accessible.name: text
        checked: card.viewModel.kitchenEnabled
        onToggled: card.viewModel.kitchenEnabled = checked
    }
    Label {
        objectName: "kitchenSubtitle"
        Layout.fillWidth: true
        Layout.topMargin: -8
        leftPadding: 8
        text: card.viewModel.kitchenSubtitle
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
        wrapMode: Text.Wrap
    }
    ColumnLayout {
        visible: card.viewModel.kitchenEnabled
        Layout.fillWidth: true
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            SettingsTextField {
                objectName: "kitchenHostField"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: "IP" // i18n: as is
                placeholder: "192.168.1.100"
                text: card.viewModel.kitchenHost
                input.onTextEdited: card.viewModel.kitchenHost = input.text
            }
            SettingsTextField {
                objectName: "kitchenPortField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Port" // i18n: as is (the printer's own word)
                text: card.viewModel.kitchenPortText
                inputMethodHints: Qt.ImhDigitsOnly
                input.onTextEdited: card.viewModel.kitchenPortText = input.text
            }
        }
        BusyButton {
            objectName: "testConnectionButton"
            Layout.fillWidth: true
            text: qsTr("ທົດສອບການເຊື່ອມຕໍ່")
            fill: Theme.secondary
            busy: card.viewModel.testingConnection
            onClicked: card.viewModel.testKitchenConnection()
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("ມາດຕະຖານ DL-801P ເຄືອຂ່າຍ: port 9100")
            color: Theme.muted
            font.pixelSize: Theme.fontCaption
            wrapMode: Text.Wrap
        }
    }

    Label {
        text: qsTr("ໂປຣໂຕຄໍ")
        font.bold: true
        font.pixelSize: Theme.fontMedium
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        RadioButton {
            objectName: "escposChoice"
            Layout.fillWidth: true
            text: qsTr("ESC/POS (ເຄື່ອງພິມຄວາມຮ້ອນທົ່ວໄປ)")
            Accessible.name: text
            checked: card.viewModel.protocol === "escpos"
            onToggled: if (checked) card.viewModel.protocol = "escpos"
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: -10
            leftPadding: 48
            text: qsTr("DELI / DL-80 / Xprinter → ໃຊ້ອັນນີ້")
            color: Theme.muted
            font.pixelSize: Theme.fontCaption
        }
        RadioButton {
            objectName: "tsplChoice"
            Layout.fillWidth: true
            text: qsTr("TSPL (ເຄື່ອງພິມປ້າຍ)")
            Accessible.name: text
            checked: card.viewModel.protocol === "tspl"
            onToggled: if (checked) card.viewModel.protocol = "tspl"
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        BusyButton {
            objectName: "savePrinterButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("ບັນທຶກ")
            onClicked: card.viewModel.savePrinterPrefs()
        }
        BusyButton {
            objectName: "testPrintButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("ທົດສອບພິມ")
            fill: Theme.secondary
            busy: card.viewModel.testPrinting
            enabled: card.viewModel.canTestPrint
            onClicked: card.viewModel.testPrint()
        }
    }
}
