import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The login over an owner's idle session: it covers every screen and dialog, which stay as they
// were underneath, until the owner's password takes it away (or someone else signs in instead).
Popup {
    id: lockScreen
    required property IdleLockViewModel lock

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 10000
    modal: true
    dim: false
    padding: 0
    closePolicy: Popup.NoAutoClose
    visible: lock.locked
    onAboutToShow: {
        passwordField.text = ""
        usernameField.text = lock.lockedUsername
    }
    onOpened: passwordField.forceActiveFocus()

    background: Rectangle { color: Theme.surfaceSubtle }

    contentItem: CenteredCard {
        objectName: "idleLockScreen"
        maxCardWidth: 420

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock"
            color: Theme.primary
            size: 56
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("ໜ້າຈໍຖືກລັອກ")
            color: Theme.primary
            font.bold: true
            font.pixelSize: Theme.fontTitle
        }
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("ບໍ່ມີການໃຊ້ງານດົນແລ້ວ ກະລຸນາໃສ່ລະຫັດຜ່ານເພື່ອໃຊ້ຕໍ່ (ວຽກທີ່ຍັງບໍ່ບັນທຶກຍັງຢູ່)")
            color: Theme.muted
        }
        LabeledField {
            id: usernameField
            objectName: "lockUsernameField"
            Layout.fillWidth: true
            label: qsTr("ຊື່ຜູ້ໃຊ້")
            iconName: "person"
            onAccepted: passwordField.forceActiveFocus()
        }
        LabeledField {
            id: passwordField
            objectName: "lockPasswordField"
            Layout.fillWidth: true
            label: qsTr("ລະຫັດຜ່ານ")
            iconName: "lock"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            maximumLength: 1024
            onAccepted: lockScreen.lock.unlock(usernameField.text, text)
        }
        Label {
            objectName: "lockError"
            Layout.fillWidth: true
            visible: text !== ""
            text: lockScreen.lock.unlockError
            color: Theme.error
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        BusyButton {
            objectName: "unlockButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: qsTr("ເຂົ້າສູ່ລະບົບ")
            busy: lockScreen.lock.unlocking
            onClicked: lockScreen.lock.unlock(usernameField.text, passwordField.text)
        }
    }
}
