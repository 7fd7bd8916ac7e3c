import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The very first start, before any account exists: the owner sets the password of "owner".
CenteredCard {
    id: screen
    maxCardWidth: 460
    objectName: "firstRunScreen"
    required property FirstRunViewModel viewModel

    Component.onCompleted: Qt.callLater(() => passwordField.forceActiveFocus())

    function save() {
        // Once the account exists the fields are emptied, so the password does not linger in them.
        const done = viewModel.submit(passwordField.text, confirmField.text)
        if (done) {
            passwordField.clear()
            confirmField.clear()
        }
    }

    Icon {
        Layout.alignment: Qt.AlignHCenter
        name: "lock"
        color: Theme.primary
        size: 56
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("ຕັ້ງຄ່າການໃຊ້ງານຄັ້ງທຳອິດ")
        color: Theme.primary
        font.bold: true
        font.pixelSize: Theme.fontHeadline
    }
    Label {
        objectName: "firstRunExplanation"
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.textBody
        font.pixelSize: Theme.fontMedium
        lineHeight: 1.15
        text: qsTr("ນີ້ແມ່ນການເປີດໃຊ້ໂປຣແກຣມຄັ້ງທຳອິດ. ບັນຊີເຈົ້າຂອງຮ້ານ \"owner\" ຕ້ອງມີລະຫັດຜ່ານ. ")
              + qsTr("ກະລຸນາຕັ້ງລະຫັດຜ່ານ (ຢ່າງໜ້ອຍ 4 ຕົວອັກສອນ) ແລະ ພິມຊ້ຳອີກຄັ້ງເພື່ອຢືນຢັນ.")
    }
    LabeledField {
        id: passwordField
        objectName: "newPasswordField"
        Layout.fillWidth: true
        label: qsTr("ລະຫັດຜ່ານໃໝ່")
        iconName: "lock"
        echoMode: TextInput.Password
        passwordCharacter: "•"
        maximumLength: 1024
        onAccepted: confirmField.forceActiveFocus()
    }
    LabeledField {
        id: confirmField
        objectName: "confirmPasswordField"
        Layout.fillWidth: true
        label: qsTr("ຢືນຢັນລະຫັດຜ່ານ")
        iconName: "lock"
        echoMode: TextInput.Password
        passwordCharacter: "•"
        maximumLength: 1024
        onAccepted: screen.save()
    }
    // Its line is kept while it is empty, so the card does not jump when a message appears.
    Label {
        objectName: "firstRunError"
        Layout.fillWidth: true
        Layout.minimumHeight: 24
        opacity: screen.viewModel.errorText !== "" ? 1 : 0
        text: screen.viewModel.errorText
        color: Theme.error
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    BusyButton {
        objectName: "createOwnerButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        text: qsTr("ບັນທຶກ ແລະ ເລີ່ມໃຊ້ງານ")
        onClicked: screen.save()
    }
}
