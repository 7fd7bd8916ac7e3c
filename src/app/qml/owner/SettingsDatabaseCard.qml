import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// Where this counter keeps the shop: the file in its data folder, or the shop's server that the
// other counters share. A server is tried before it is kept, and taken at the next start.
SettingsCard {
    id: card
    objectName: "databaseCard"
    title: qsTr("ຖານຂໍ້ມູນຂອງຮ້ານ")
    iconName: "lock"

    DatabaseSettingsViewModel {
        id: database
        context: App
    }

    Label {
        objectName: "databaseNow"
        Layout.fillWidth: true
        wrapMode: Text.WrapAnywhere
        text: (database.onServer ? qsTr("ໃຊ້ເຊີບເວີ: ") : qsTr("ໃຊ້ໄຟລ໌ໃນເຄື່ອງນີ້: ")) + database.location
    }
    Label {
        objectName: "databaseNext"
        Layout.fillWidth: true
        visible: database.nextStart.length > 0
        wrapMode: Text.WrapAnywhere
        color: Theme.primary
        text: database.nextStart
    }
    SettingsTextField {
        id: addressField
        objectName: "databaseAddress"
        Layout.fillWidth: true
        label: qsTr("ທີ່ຢູ່ເຊີບເວີ (postgresql://ຜູ້ໃຊ້@ເຄື່ອງ:5432/ຊື່ຖານຂໍ້ມູນ)")
        // Filled once with the kept address; what the owner types then stays while trying it.
        Component.onCompleted: text = database.address
    }
    SettingsTextField {
        id: passwordField
        objectName: "databasePassword"
        Layout.fillWidth: true
        label: qsTr("ລະຫັດຜ່ານຂອງເຊີບເວີ")
        Component.onCompleted: input.echoMode = TextInput.Password
    }
    Label {
        objectName: "databaseResult"
        Layout.fillWidth: true
        visible: database.resultText.length > 0
        wrapMode: Text.Wrap
        color: database.resultOk ? Theme.primary : Theme.error
        text: database.resultText
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Button {
            objectName: "databaseTest"
            Accessible.name: text
            text: qsTr("ລອງເຊື່ອມຕໍ່")
            enabled: !database.busy && addressField.text.length > 0
            onClicked: database.test(addressField.text, passwordField.text)
        }
        Button {
            objectName: "databaseUseServer"
            Accessible.name: text
            text: qsTr("ໃຊ້ເຊີບເວີນີ້")
            highlighted: true
            enabled: !database.busy && addressField.text.length > 0
            onClicked: database.useServer(addressField.text, passwordField.text)
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "databaseUseFile"
            Accessible.name: text
            text: qsTr("ໃຊ້ໄຟລ໌ໃນເຄື່ອງ")
            visible: database.onServer || database.address.length > 0
            enabled: !database.busy
            onClicked: database.useFile()
        }
    }
}
