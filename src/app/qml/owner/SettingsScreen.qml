import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The owner's settings on one scrolling page: shop details, receipt pictures, exchange rates and
// printing, each card saved on its own button, beside a live preview of the receipt they print.
Item {
    id: screen
    objectName: "settingsScreen"
    readonly property bool wide: width >= 860

    SettingsViewModel {
        id: shop
        objectName: "settingsViewModel"
        context: App
    }
    SettingsPrinterViewModel {
        id: printer
        objectName: "settingsPrinterViewModel"
        context: App
        shopForm: shop
    }

    FileChooserDialog {
        id: pictureDialog
        objectName: "shopPictureDialog"
        property string kind: "logo"
        title: kind === "logo" ? qsTr("ເລືອກຮູບໂລໂກ້") : qsTr("ເລືອກຮູບ QR ຄົງທີ່")
        nameFilters: ["*.png", "*.jpg", "*.jpeg"]
        filterLabel: qsTr("ຮູບພາບ (PNG, JPG)")
        onFileChosen: file => shop.pickImage(kind, file)
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !shop.ready
        running: visible
    }

    /// Scrolls to the printer card.
    function revealPrinter() {
        scroller.revealPrinter()
    }

    // Wide: the cards scroll on the left while the receipt preview stays in view on the right.
    // Narrow: the preview is the last card of the one column.
    RowLayout {
        anchors.fill: parent
        visible: shop.ready
        spacing: 0

        Flickable {
            id: scroller
            objectName: "settingsContent"
            // The printer card at the top, for the no-printer message's way here.
            function revealPrinter() {
                contentY = Math.max(0, Math.min(printingCard.y, contentHeight - height))
            }
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: cardsColumn.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: cardsColumn
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 16

                SettingsLanguageCard {
                    Layout.fillWidth: true
                }

                SettingsCard {
                    objectName: "shopCard"
                    Layout.fillWidth: true
                    title: qsTr("ຂໍ້ມູນຮ້ານ")
                    iconName: "restaurant"

                    SettingsTextField {
                        objectName: "shopNameField"
                        Layout.fillWidth: true
                        label: qsTr("ຊື່ຮ້ານ")
                        text: shop.shopName
                        input.onTextEdited: shop.shopName = input.text
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: scroller.width > 520 ? 2 : 1
                        columnSpacing: 12
                        SettingsTextField {
                            objectName: "phoneField"
                            Layout.fillWidth: true
                            label: qsTr("ໂທ")
                            text: shop.phone
                            inputMethodHints: Qt.ImhDialableCharactersOnly
                            input.onTextEdited: shop.phone = input.text
                        }
                        SettingsTextField {
                            objectName: "whatsappField"
                            Layout.fillWidth: true
                            label: "WhatsApp" // i18n: as is (the name)
                            text: shop.whatsapp
                            inputMethodHints: Qt.ImhDialableCharactersOnly
                            input.onTextEdited: shop.whatsapp = input.text
                        }
                    }
                    SettingsTextArea {
                        objectName: "addressField"
                        Layout.fillWidth: true
                        label: qsTr("ທີ່ຢູ່")
                        text: shop.address
                        onTextChanged: shop.address = text
                    }
                    SettingsTextArea {
                        objectName: "footerField"
                        Layout.fillWidth: true
                        label: qsTr("ຂໍ້ຄວາມທ້າຍບິນ (ຕົວເລືອກ)")
                        text: shop.receiptFooter
                        onTextChanged: shop.receiptFooter = text
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: [58, 76, 80]
                            delegate: SettingsChoiceTile {
                                required property int modelData
                                objectName: "paper" + modelData + "Tile"
                                Layout.fillWidth: true
                                text: modelData + "mm"
                                chosen: shop.paperWidth === modelData
                                onClicked: shop.paperWidth = modelData
                            }
                        }
                    }
                    Switch {
                        objectName: "vatSwitch"
                        text: qsTr("ເປີດ VAT 10%")
                        Accessible.name: text
                        checked: shop.vatEnabled
                        onToggled: shop.vatEnabled = checked
                    }
                    BusyButton {
                        objectName: "saveShopButton"
                        Layout.fillWidth: true
                        text: qsTr("ບັນທຶກຂໍ້ມູນຮ້ານ")
                        busy: shop.savingShop
                        onClicked: shop.saveShopInfo()
                    }
                }

                SettingsCard {
                    objectName: "picturesCard"
                    Layout.fillWidth: true
                    title: qsTr("ໂລໂກ້ + ຮູບ QR ການຊຳລະ")
                    iconName: "add-photo"

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        SettingsPictureTile {
                            objectName: "logoTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            caption: qsTr("ໂລໂກ້")
                            source: shop.logoSource
                            onClicked: { pictureDialog.kind = "logo"; pictureDialog.openIn("", "") }
                        }
                        SettingsPictureTile {
                            objectName: "qrTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            caption: qsTr("QR ຄົງທີ່")
                            source: shop.qrSource
                            onClicked: { pictureDialog.kind = "qr"; pictureDialog.openIn("", "") }
                        }
                    }
                }

                SettingsCard {
                    objectName: "ratesCard"
                    Layout.fillWidth: true
                    title: qsTr("ອັດຕາແລກປ່ຽນ")
                    iconName: "money"

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        SettingsTextField {
                            objectName: "usdRateField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: qsTr("1 USD = … ກີບ")
                            text: shop.usdRateText
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            input.onTextEdited: shop.usdRateText = input.text
                        }
                        SettingsTextField {
                            objectName: "thbRateField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: qsTr("1 THB = … ກີບ")
                            text: shop.thbRateText
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            input.onTextEdited: shop.thbRateText = input.text
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("ຕື່ມ 0 ຫຼື ປ່ອຍຫວ່າງ → ບໍ່ສະແດງໃນໃບບິນ")
                        color: Theme.muted
                        font.pixelSize: Theme.fontCaption
                        wrapMode: Text.Wrap
                    }
                    BusyButton {
                        objectName: "saveRatesButton"
                        Layout.fillWidth: true
                        text: qsTr("ບັນທຶກອັດຕາແລກປ່ຽນ")
                        busy: shop.savingRates
                        onClicked: shop.saveRates()
                    }
                }

                SettingsPrinterCard {
                    id: printingCard
                    objectName: "printingCard"
                    Layout.fillWidth: true
                    viewModel: printer
                }

                SettingsIdleLockCard {
                    Layout.fillWidth: true
                }

                SettingsFloorCard {
                    Layout.fillWidth: true
                }

                SettingsLanCard {
                    Layout.fillWidth: true
                }

                SettingsDatabaseCard {
                    Layout.fillWidth: true
                }

                SettingsReceiptPreviewCard {
                    visible: !screen.wide
                    Layout.fillWidth: true
                    image: shop.preview
                }
            }
        }

        Flickable {
            id: previewScroller
            visible: screen.wide
            Layout.preferredWidth: 372
            Layout.fillHeight: true
            contentHeight: previewCard.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}
            SettingsReceiptPreviewCard {
                id: previewCard
                x: 0
                y: 16
                width: previewScroller.width - 16
                image: shop.preview
            }
        }
    }
}
