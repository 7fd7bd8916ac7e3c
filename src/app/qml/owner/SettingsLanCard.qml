import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The waiters' phones and the kitchen screen: the page's switch and port, whether kitchen tickets
// still print, pairing a new device (QR code and a code to type), the devices and the staff PINs.
SettingsCard {
    id: card
    objectName: "lanCard"
    title: qsTr("ໂທລະສັບພະນັກງານ ແລະ ຈໍຄົວ")
    iconName: "qr"

    LanDevicesViewModel {
        id: lan
        context: App
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Switch {
            id: lanSwitch
            objectName: "lanEnabled"
            text: qsTr("ເປີດໜ້າເວັບໃນຮ້ານ")
            checked: lan.enabled
            Accessible.name: text
            onToggled: lan.apply(checked, Number(portField.text))
        }
        Item { Layout.fillWidth: true }
        Label { text: qsTr("ພອດ") }
        TextField {
            id: portField
            objectName: "lanPort"
            Layout.preferredWidth: 110
            text: String(lan.port)
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 1024; top: 65535 }
            Accessible.name: qsTr("ພອດ")
            onEditingFinished: if (lan.enabled && Number(text) !== lan.port) lan.apply(true, Number(text))
        }
    }
    Label {
        Layout.fillWidth: true
        visible: lan.running
        text: qsTr("ໂທລະສັບເປີດ: ") + lan.address
        font.pixelSize: Theme.fontMedium
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: qsTr("ໃບສັ່ງອາຫານຂອງຄົວ")
            wrapMode: Text.Wrap
        }
        BackOfficeChoiceBox {
            objectName: "lanKitchenTickets"
            Layout.preferredWidth: 220
            caption: qsTr("ໃບສັ່ງອາຫານຂອງຄົວ")
            model: [{ text: qsTr("ພິມ"), value: "print" }, { text: qsTr("ສະແດງຢູ່ຈໍຄົວ"), value: "display" },
                    { text: qsTr("ພິມ ແລະ ສະແດງ"), value: "both" }]
            textRole: "text"
            valueRole: "value"
            currentIndex: lan.kitchenTickets === "display" ? 1 : lan.kitchenTickets === "both" ? 2 : 0
            onActivated: lan.setKitchenTickets(currentValue)
        }
    }

    // Pairing: the owner names the device, picks its role, and the phone scans the code.
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        enabled: lan.running
        TextField {
            id: deviceName
            objectName: "lanDeviceName"
            Layout.fillWidth: true
            placeholderText: qsTr("ຊື່ອຸປະກອນ")
            maximumLength: 200
            Accessible.name: qsTr("ຊື່ອຸປະກອນ")
        }
        Button {
            objectName: "lanAddWaiter"
            text: qsTr("ເພີ່ມໂທລະສັບພະນັກງານ")
            Accessible.name: text
            onClicked: lan.addDevice(deviceName.text || qsTr("ໂທລະສັບ"), "waiter")
        }
        Button {
            objectName: "lanAddKitchen"
            text: qsTr("ເພີ່ມຈໍຄົວ")
            Accessible.name: text
            onClicked: lan.addDevice(deviceName.text || qsTr("ຈໍຄົວ"), "kitchen")
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: lan.pairingCode !== ""
        spacing: 16
        Canvas {
            id: qr
            objectName: "lanPairingQr"
            readonly property int quiet: 4
            Layout.preferredWidth: 220
            Layout.preferredHeight: 220
            onPaint: {
                const ctx = getContext("2d")
                ctx.fillStyle = "#FFFFFF"
                ctx.fillRect(0, 0, width, height)
                const n = lan.pairingQrSize
                if (n <= 0)
                    return
                const cell = Math.floor(width / (n + 2 * quiet))
                const offset = Math.floor((width - cell * n) / 2)
                ctx.fillStyle = "#000000"
                const dark = lan.pairingQr
                for (let y = 0; y < n; ++y)
                    for (let x = 0; x < n; ++x)
                        if (dark[y * n + x])
                            ctx.fillRect(offset + x * cell, offset + y * cell, cell, cell)
            }
            Connections {
                target: lan
                function onPairingChanged() { qr.requestPaint() }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Label {
                text: qsTr("ສະແກນດ້ວຍ ") + lan.pairingName + qsTr(" ຫຼື ໃສ່ລະຫັດ")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "lanPairingCode"
                text: lan.pairingCode
                font.pixelSize: 40
                font.bold: true
                font.letterSpacing: 6
            }
            Label {
                text: qsTr("ໃຊ້ໄດ້ຄັ້ງດຽວ ພາຍໃນ 5 ນາທີ")
                color: Theme.muted
                font.pixelSize: Theme.fontCaption
            }
            Button {
                text: qsTr("ປິດ")
                Accessible.name: qsTr("ປິດລະຫັດຈັບຄູ່")
                onClicked: lan.closePairing()
            }
        }
    }

    Label {
        text: qsTr("ອຸປະກອນ")
        font.bold: true
    }
    Label {
        visible: lan.devices.length === 0
        text: qsTr("ຍັງບໍ່ມີອຸປະກອນ")
        color: Theme.muted
    }
    Repeater {
        model: lan.devices
        delegate: RowLayout {
            id: deviceRow
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: deviceRow.modelData.name + " · " + (deviceRow.modelData.role === "kitchen" ? qsTr("ຄົວ") : qsTr("ພະນັກງານ"))
                      + (deviceRow.modelData.lastSeen ? " · " + deviceRow.modelData.lastSeen : "")
                color: deviceRow.modelData.revoked ? Theme.muted : Theme.primary
                elide: Text.ElideRight
            }
            Label {
                visible: deviceRow.modelData.revoked
                text: qsTr("ຖອນສິດແລ້ວ")
                color: Theme.error
            }
            Button {
                visible: !deviceRow.modelData.revoked
                text: qsTr("ຖອນສິດ")
                Accessible.name: qsTr("ຖອນສິດ ") + deviceRow.modelData.name
                onClicked: lan.revoke(deviceRow.modelData.id)
            }
        }
    }

    Label {
        text: qsTr("PIN ຂອງພະນັກງານ (ຕົວເລກ 4 ຫາ 8 ໂຕ)")
        font.bold: true
    }
    Repeater {
        model: lan.staff
        delegate: RowLayout {
            id: staffRow
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: staffRow.modelData.name + (staffRow.modelData.hasPin ? qsTr(" · ມີ PIN ແລ້ວ") : "")
                elide: Text.ElideRight
            }
            TextField {
                id: pinField
                Layout.preferredWidth: 120
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 8
                placeholderText: "PIN" // i18n: as is
                Accessible.name: qsTr("PIN ຂອງ ") + staffRow.modelData.name
            }
            Button {
                text: qsTr("ບັນທຶກ")
                Accessible.name: qsTr("ບັນທຶກ PIN ຂອງ ") + staffRow.modelData.name
                onClicked: {
                    lan.setPin(staffRow.modelData.id, pinField.text)
                    pinField.text = ""
                }
            }
        }
    }
}
