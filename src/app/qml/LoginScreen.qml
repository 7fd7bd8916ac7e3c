import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// What the gate shows while nobody is signed in: a centred card with the two fields, the
// remember box, the sign-in service's failure message and the sign-in button.
CenteredCard {
    id: screen
    maxCardWidth: 420
    objectName: "loginScreen"

    LoginViewModel {
        id: vm
        context: App
    }

    Component.onCompleted: {
        vm.loadSaved()
        // Once the window has settled, or the gate's own focus handling takes the cursor away.
        Qt.callLater(() => usernameField.forceActiveFocus())
    }

    Icon {
        Layout.alignment: Qt.AlignHCenter
        name: "coffee"
        color: Theme.primary
        size: 64
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: "Zolvo Lite" // i18n: as is (the name)
        color: Theme.primary
        font.bold: true
        font.pixelSize: Theme.fontDisplayLarge
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 8
        text: qsTr("ລະບົບ POS ອອບລາຍ")
        color: Theme.muted
        font.pixelSize: Theme.fontMedium
    }

    LabeledField {
        id: usernameField
        objectName: "usernameField"
        Layout.fillWidth: true
        label: qsTr("ຊື່ຜູ້ໃຊ້")
        iconName: "person"
        text: vm.username
        onTextChanged: vm.username = text
        onAccepted: passwordField.forceActiveFocus()
    }
    LabeledField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        label: qsTr("ລະຫັດຜ່ານ")
        iconName: "lock"
        text: vm.password
        echoMode: vm.obscurePassword ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        maximumLength: 1024
        onTextChanged: vm.password = text
        onAccepted: vm.submit()
        trailing: IconButton {
            objectName: "eyeButton"
            iconName: vm.obscurePassword ? "eye-off" : "eye"
            tip: vm.obscurePassword ? qsTr("ສະແດງລະຫັດຜ່ານ") : qsTr("ເຊື່ອງລະຫັດຜ່ານ")
            onClicked: vm.obscurePassword = !vm.obscurePassword
        }
    }

    CheckBox {
        id: rememberBox
        objectName: "rememberBox"
        Layout.leftMargin: -8
        text: qsTr("ຈື່ການເຂົ້າສູ່ລະບົບ")
        checked: vm.rememberMe
        Accessible.name: text
        onToggled: vm.rememberMe = checked
    }

    // Its place is kept while it is empty, so the card does not jump when a message appears.
    Rectangle {
        objectName: "errorBox"
        Layout.fillWidth: true
        opacity: App.auth.errorMessage !== "" ? 1 : 0
        implicitHeight: Math.max(errorLabel.implicitHeight + 24, 48)
        color: Theme.errorSurface
        border.color: Theme.errorBorder
        radius: 8
        Accessible.role: Accessible.AlertMessage
        Accessible.name: App.language.core(App.auth.errorMessage, App.language.code)
        Label {
            id: errorLabel
            objectName: "errorText"
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: App.language.core(App.auth.errorMessage, App.language.code)
            color: Theme.error
        }
    }

    BusyButton {
        objectName: "signInButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        Layout.topMargin: 4
        text: qsTr("ເຂົ້າສູ່ລະບົບ")
        busy: vm.submitting
        onClicked: vm.submit()
    }

    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 4
        text: qsTr("ບັນຊີເລີ່ມຕົ້ນ: owner")
        color: Theme.muted
        font.pixelSize: Theme.fontSmall
    }
}
