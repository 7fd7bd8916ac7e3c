pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The owner's staff accounts: cashiers first, then owners; accounts are switched off, never
// deleted.
Page {
    id: screen
    objectName: "staffScreen"
    background: Rectangle { color: Theme.background }

    StaffViewModel {
        id: vm
        context: App
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }

    ListView {
        id: list
        objectName: "staffList"
        anchors.fill: parent
        anchors.margins: 12
        visible: !vm.loading
        spacing: 8
        clip: true
        bottomMargin: 88
        model: vm.users
        onDragEnded: if (contentY < -72) vm.load()

        delegate: BackOfficeCard {
            id: userCard
            required property var rowId
            required property string name
            required property string username
            required property string role
            required property bool isActive
            required property string badge
            required property string subtitle
            width: ListView.view.width
            height: 72

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 8
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 22
                    color: userCard.role === "owner" ? Theme.primary : Theme.roleCashier
                    Label {
                        objectName: "staffBadge"
                        anchors.centerIn: parent
                        text: userCard.badge
                        color: Theme.textOnPrimary
                        font.bold: true
                        font.pixelSize: Theme.fontTitle
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    RowLayout {
                        spacing: 6
                        Label {
                            Layout.maximumWidth: userCard.width - 180
                            text: userCard.name
                            font.pixelSize: Theme.fontLarge
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "disabledMark"
                            visible: !userCard.isActive
                            text: qsTr("(ປິດການນຳໃຊ້)")
                            color: Theme.error
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: userCard.subtitle
                        color: Theme.muted
                        elide: Text.ElideRight
                    }
                }
                IconButton {
                    id: moreButton
                    objectName: "staffMenuButton"
                    iconName: "more"
                    tip: qsTr("ຕົວເລືອກ")
                    Accessible.name: qsTr("ຕົວເລືອກ ") + userCard.name
                    onClicked: userMenu.popup(moreButton, 0, moreButton.height)
                }
            }

            Menu {
                id: userMenu
                objectName: "staffMenu"
                MenuItem {
                    objectName: "editEntry"
                    text: qsTr("ແກ້ໄຂ")
                    Accessible.name: text
                    onTriggered: userDialog.openFor(vm.users.byId(userCard.rowId))
                }
                MenuItem {
                    objectName: "passwordEntry"
                    text: qsTr("ປ່ຽນລະຫັດຜ່ານ")
                    Accessible.name: text
                    onTriggered: passwordDialog.openFor(userCard.rowId, userCard.name)
                }
                MenuItem {
                    objectName: "toggleActiveEntry"
                    text: userCard.isActive ? qsTr("ປິດການນຳໃຊ້") : qsTr("ເປີດໃຊ້")
                    Accessible.name: text
                    onTriggered: vm.toggleActive(userCard.rowId)
                }
            }
        }
    }

    BackOfficeAddButton {
        objectName: "addStaffButton"
        text: qsTr("ເພີ່ມພະນັກງານ")
        iconName: "person-add"
        onClicked: userDialog.openFor(null)
    }

    StaffUserFormViewModel {
        id: form
        context: App
        onSaved: {
            userDialog.finish()
            vm.load()
        }
    }

    FormDialog {
        id: userDialog
        objectName: "userDialog"
        width: Math.min(380 + leftPadding + rightPadding, screen.width - 32)
        title: form.isNew ? qsTr("ເພີ່ມພະນັກງານ") : qsTr("ແກ້ໄຂພະນັກງານ")
        busy: form.saving
        function openFor(user) {
            if (user)
                form.startEdit(user)
            else
                form.startNew()
            open()
            nameField.forceActiveFocus()
        }
        onSaveRequested: form.save()

        LabeledField {
            id: nameField
            objectName: "staffNameField"
            onAccepted: form.save()
            Layout.fillWidth: true
            label: qsTr("ຊື່ (ສະແດງ)")
            text: form.name
            onTextChanged: if (text !== form.name) form.name = text
            errorText: form.errorField === "name" ? form.formError : ""
        }
        FieldError { text: form.errorField === "name" ? form.formError : "" }
        LabeledField {
            objectName: "staffUsernameField"
            onAccepted: form.save()
            Layout.fillWidth: true
            label: qsTr("ຊື່ຜູ້ໃຊ້")
            enabled: form.isNew
            text: form.username
            onTextChanged: if (text !== form.username) form.username = text
            errorText: form.errorField === "username" ? form.formError : ""
        }
        FieldError { text: form.errorField === "username" ? form.formError : "" }
        Label {
            visible: !form.isNew
            text: qsTr("ບໍ່ສາມາດປ່ຽນໄດ້")
            color: Theme.muted
            font.pixelSize: Theme.fontSmall
        }
        LabeledField {
            objectName: "staffPasswordField"
            onAccepted: form.save()
            Layout.fillWidth: true
            visible: form.isNew
            label: qsTr("ລະຫັດຜ່ານ")
            echoMode: TextInput.Password
            text: form.password
            onTextChanged: if (text !== form.password) form.password = text
            errorText: form.errorField === "password" ? form.formError : ""
        }
        FieldError { text: form.errorField === "password" ? form.formError : "" }
        Label { text: qsTr("ບົດບາດ"); color: Theme.muted }
        BackOfficeChoiceBox {
            objectName: "staffRoleBox"
            Layout.fillWidth: true
            model: [{ text: qsTr("ເຈົ້າຂອງ (owner)"), value: "owner" }, { text: qsTr("ພະນັກງານຮັບເງິນ (cashier)"), value: "cashier" }]
            textRole: "text"
            valueRole: "value"
            currentIndex: form.role === "owner" ? 0 : 1
            caption: qsTr("ບົດບາດ")
            onActivated: form.role = currentValue
        }
        FieldError { text: form.errorField === "" ? form.formError : "" }
    }

    FormDialog {
        id: passwordDialog
        objectName: "passwordDialog"
        property int userId: -1
        property string userName
        width: Math.min(420, screen.width - 32)
        title: qsTr("ປ່ຽນລະຫັດຜ່ານ — ") + userName
        function openFor(id, name) {
            userId = id
            userName = name
            newPasswordField.text = ""
            open()
            newPasswordField.forceActiveFocus()
        }
        onSaveRequested: {
            finish()
            vm.changePassword(userId, newPasswordField.text)
            newPasswordField.text = ""
        }
        LabeledField {
            id: newPasswordField
            objectName: "newPasswordField"
            onAccepted: passwordDialog.saveRequested()
            Layout.fillWidth: true
            label: qsTr("ລະຫັດຜ່ານໃໝ່")
            echoMode: TextInput.Password
        }
    }
}
