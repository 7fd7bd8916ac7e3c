pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The owner's menu page: categories and items, their pictures, prices, stations and whether
// they are on sale. Every change reloads both lists.
Page {
    id: screen
    objectName: "menuManagementScreen"
    background: Rectangle { color: Theme.background }

    MenuManagementViewModel {
        id: vm
        context: App
    }

    header: TabBar {
        id: tabs
        objectName: "menuTabs"
        Material.accent: Theme.primary
        Repeater {
            model: [{ caption: qsTr("ໝວດໝູ່"), symbol: "category" }, { caption: qsTr("ລາຍການ"), symbol: "menu" }]
            delegate: TabButton {
                id: tab
                required property var modelData
                required property int index
                objectName: index === 0 ? "categoriesTab" : "itemsTab"
                text: modelData.caption
                implicitHeight: 52
                Accessible.name: text
                readonly property color tone: tabs.currentIndex === index ? Theme.primary : Theme.muted
                contentItem: Row {
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: tab.modelData.symbol
                        color: tab.tone
                        size: 20
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.text
                        color: tab.tone
                        font.pixelSize: Theme.fontMedium
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }

    StackLayout {
        anchors.fill: parent
        visible: !vm.loading
        currentIndex: tabs.currentIndex

        // Categories
        Item {
            objectName: "categoriesPage"
            ListView {
                id: categoryList
                objectName: "categoryList"
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                clip: true
                bottomMargin: 88
                model: vm.categories
                delegate: BackOfficeCard {
                    id: categoryCard
                    required property var rowId
                    required property string name
                    required property string nameLao
                    width: ListView.view.width
                    height: 68
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 8
                        spacing: 12
                        Icon { name: "category"; color: Theme.secondary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: categoryCard.nameLao
                                font.pixelSize: Theme.fontLarge
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: categoryCard.name !== categoryCard.nameLao
                                text: categoryCard.name
                                color: Theme.muted
                                elide: Text.ElideRight
                            }
                        }
                        IconButton {
                            objectName: "editCategoryButton"
                            iconName: "edit"
                            tip: qsTr("ແກ້ໄຂ")
                            Accessible.name: qsTr("ແກ້ໄຂ ") + categoryCard.nameLao
                            onClicked: categoryDialog.openFor(categoryCard.rowId, categoryCard.nameLao, categoryCard.name)
                        }
                        IconButton {
                            objectName: "deleteCategoryButton"
                            iconName: "delete"
                            iconColor: Theme.error
                            tip: qsTr("ລົບ")
                            Accessible.name: qsTr("ລົບ ") + categoryCard.nameLao
                            onClicked: confirmDelete.ask(qsTr("ລົບໝວດ \"") + categoryCard.nameLao + "\" ?",
                                                         () => vm.deleteCategory(categoryCard.rowId))
                        }
                    }
                }
            }
            BackOfficeAddButton {
                objectName: "addCategoryButton"
                text: qsTr("ເພີ່ມໝວດ")
                onClicked: categoryDialog.openFor("", "", "")
            }
        }

        // Items
        Item {
            objectName: "itemsPage"
            ListView {
                id: itemList
                objectName: "itemList"
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                clip: true
                bottomMargin: 88
                model: vm.items
                delegate: BackOfficeCard {
                    id: itemCard
                    required property var rowId
                    required property string nameLao
                    required property string subtitle
                    required property string imageUrl
                    required property bool isAvailable
                    width: ListView.view.width
                    height: 72
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 8
                        spacing: 12
                        BackOfficePicture {
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 48
                            source: itemCard.imageUrl
                            placeholderSize: 24
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: itemCard.nameLao
                                font.pixelSize: Theme.fontLarge
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: "itemSubtitle"
                                Layout.fillWidth: true
                                text: itemCard.subtitle
                                color: Theme.muted
                                elide: Text.ElideRight
                            }
                        }
                        Switch {
                            id: availability
                            objectName: "availabilitySwitch"
                            // Said in words beside the switch: a colour alone does not tell.
                            text: checked ? qsTr("ມີຂາຍ") : qsTr("ໝົດແລ້ວ")
                            font.pixelSize: Theme.fontCaption
                            LayoutMirroring.enabled: true
                            checked: itemCard.isAvailable
                            Material.accent: Theme.success
                            Accessible.name: qsTr("ມີຂາຍ: ") + itemCard.nameLao
                            onToggled: {
                                vm.setAvailability(itemCard.rowId, checked)
                                // Back to the stored state, also when the write failed.
                                checked = Qt.binding(() => itemCard.isAvailable)
                            }
                        }
                        IconButton {
                            objectName: "editItemButton"
                            iconName: "edit"
                            tip: qsTr("ແກ້ໄຂ")
                            Accessible.name: qsTr("ແກ້ໄຂ ") + itemCard.nameLao
                            onClicked: itemDialog.openFor(vm.items.byId(itemCard.rowId))
                        }
                        IconButton {
                            objectName: "deleteItemButton"
                            iconName: "delete"
                            iconColor: Theme.error
                            tip: qsTr("ລົບ")
                            Accessible.name: qsTr("ລົບ ") + itemCard.nameLao
                            onClicked: confirmDelete.ask(qsTr("ລົບລາຍການ \"") + itemCard.nameLao + "\" ?",
                                                         () => vm.deleteItem(itemCard.rowId))
                        }
                    }
                }
            }
            BackOfficeAddButton {
                objectName: "addItemButton"
                text: qsTr("ເພີ່ມລາຍການ")
                onClicked: if (vm.canAddItem()) itemDialog.openFor(null)
            }
        }
    }

    ConfirmDeleteDialog {
        id: confirmDelete
        property var action: null
        function ask(text, onYes) {
            message = text
            action = onYes
            open()
        }
        onConfirmed: if (action) action()
    }

    FormDialog {
        id: categoryDialog
        objectName: "categoryDialog"
        property string categoryId
        function openFor(id, laoName, otherName) {
            categoryId = id
            laoField.text = laoName
            otherField.text = otherName
            open()
            laoField.forceActiveFocus()
        }
        title: categoryId === "" ? qsTr("ເພີ່ມໝວດໝູ່") : qsTr("ແກ້ໄຂໝວດໝູ່")
        onSaveRequested: {
            // No field is checked: an empty category is the owner's choice.
            finish()
            vm.saveCategory(categoryId, laoField.text, otherField.text)
        }
        LabeledField {
            id: laoField
            objectName: "categoryLaoField"
            onAccepted: categoryDialog.saveRequested()
            Layout.fillWidth: true
            label: qsTr("ຊື່ (ລາວ)")
        }
        LabeledField {
            id: otherField
            objectName: "categoryNameField"
            onAccepted: categoryDialog.saveRequested()
            Layout.fillWidth: true
            label: qsTr("ຊື່ (English / 中文)")
        }
    }

    MenuManagementItemFormViewModel {
        id: form
        context: App
        onSaved: {
            itemDialog.finish()
            vm.load()
        }
    }

    FileChooserDialog {
        id: picturePicker
        objectName: "itemPictureDialog"
        title: qsTr("ເລືອກຮູບ")
        nameFilters: ["*.png", "*.jpg", "*.jpeg"]
        filterLabel: qsTr("ຮູບພາບ (PNG, JPG)")
        onFileChosen: file => form.choosePicture(file)
    }

    FormDialog {
        id: itemDialog
        objectName: "itemDialog"
        width: Math.min(420 + leftPadding + rightPadding, (parent ? parent.width : 480) - 32)
        height: Math.min(implicitHeight, (parent ? parent.height : 600) - 32)
        title: form.isNew ? qsTr("ເພີ່ມລາຍການ") : qsTr("ແກ້ໄຂລາຍການ")
        busy: form.saving
        dirty: form.dirty
        function openFor(item) {
            if (item)
                form.startEdit(item)
            else
                form.startNew(vm.categoryChoices)
            open()
            pictureBox.forceActiveFocus()
        }
        onSaveRequested: form.save()

        AbstractButton {
            id: pictureBox
            objectName: "itemPictureButton"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 140
            implicitHeight: 140
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTr("ເພີ່ມຮູບ")
            onClicked: picturePicker.openIn("", "")
            contentItem: Item {
                BackOfficePicture {
                    anchors.fill: parent
                    visible: form.imagePath !== ""
                    source: form.imageUrl
                    placeholderSize: 48
                }
                Rectangle {
                    anchors.fill: parent
                    visible: form.imagePath === ""
                    radius: 12
                    color: Theme.surfaceWarm
                    Column {
                        anchors.centerIn: parent
                        spacing: 6
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "add-camera"
                            color: Theme.secondary
                            size: 40
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("ເພີ່ມຮູບ")
                            color: Theme.secondary
                        }
                    }
                }
            }
        }
        FieldError {
            horizontalAlignment: Text.AlignHCenter
            text: form.errorField === "imagePath" ? form.formError : ""
        }
        LabeledField {
            objectName: "itemLaoField"
            onAccepted: form.save()
            Layout.fillWidth: true
            label: qsTr("ຊື່ (ລາວ)")
            text: form.nameLao
            onTextChanged: if (text !== form.nameLao) form.nameLao = text
            errorText: form.errorField === "nameLao" ? form.formError : ""
        }
        FieldError { text: form.errorField === "nameLao" ? form.formError : "" }
        LabeledField {
            objectName: "itemNameField"
            onAccepted: form.save()
            Layout.fillWidth: true
            label: qsTr("ຊື່ (English / 中文)")
            text: form.name
            onTextChanged: if (text !== form.name) form.name = text
        }
        LabeledField {
            objectName: "itemPriceField"
            onAccepted: form.save()
            Layout.fillWidth: true
            label: qsTr("ລາຄາ (ກີບ)")
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: form.priceText
            onTextChanged: if (text !== form.priceText) form.priceText = text
            errorText: form.errorField === "priceText" ? form.formError : ""
        }
        FieldError { text: form.errorField === "priceText" ? form.formError : "" }
        Label { text: qsTr("ໝວດ"); color: Theme.muted }
        BackOfficeChoiceBox {
            id: categoryBox
            objectName: "itemCategoryBox"
            Layout.fillWidth: true
            model: vm.categoryChoices
            textRole: "nameLao"
            valueRole: "id"
            currentIndex: {
                const choices = vm.categoryChoices
                for (let i = 0; i < choices.length; ++i)
                    if (choices[i].id === form.categoryId)
                        return i
                return -1
            }
            caption: qsTr("ໝວດ")
            onActivated: form.categoryId = currentValue
        }
        FieldError { text: form.errorField === "categoryId" ? form.formError : "" }
        Label { text: qsTr("ພິມໃບສັ່ງໄປຫາ"); color: Theme.muted }
        BackOfficeChoiceBox {
            objectName: "itemStationBox"
            Layout.fillWidth: true
            model: [{ text: qsTr("ຄົວ (Kitchen)"), value: "kitchen" }, { text: qsTr("ໜ້າຮ້ານ (Counter)"), value: "counter" }]
            textRole: "text"
            valueRole: "value"
            currentIndex: form.station === "counter" ? 1 : 0
            caption: qsTr("ພິມໃບສັ່ງໄປຫາ")
            onActivated: form.station = currentValue
        }
        FieldError { text: form.errorField === "" ? form.formError : "" }
    }
}
