pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The program's own file dialog, the same on every machine and in Lao throughout: a folder's
// sub-folders and matching files, places one tap away, and a name field. A tap on a file puts its
// name in the field; a double tap, Enter or the accept button chooses it. Closing it any other
// way counts as cancelling.
Dialog {
    id: dialog
    objectName: "fileChooserDialog"
    property alias saveMode: chooser.saveMode
    property alias nameFilters: chooser.nameFilters
    property alias defaultSuffix: chooser.defaultSuffix
    /// What the filter offers, in words ("ຮູບພາບ (PNG, JPG)").
    property string filterLabel
    property string acceptText: saveMode ? qsTr("ບັນທຶກ") : qsTr("ເລືອກ")
    property bool chosen: false
    signal fileChosen(url file)
    signal cancelled()

    /// Opens on `folder` with `fileName` typed in; without a folder, where it was last (at first
    /// the documents folder, or the home folder when there is none).
    function openIn(folder, fileName) {
        chooser.start(folder !== "" ? folder : chooser.folder)
        chooser.fileName = fileName
        open()
    }

    function acceptTyped() {
        const file = chooser.accept()
        if (String(file) === "")
            return
        chosen = true
        close()
        fileChosen(file)
    }

    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(640, (parent ? parent.width : 640) - 32)
    height: Math.min(600, (parent ? parent.height : 600) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: chosen = false
    onOpened: nameField.forceActiveFocus()
    onClosed: if (!chosen) cancelled()

    FileChooser {
        id: chooser
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            IconButton {
                objectName: "fileChooserUpButton"
                iconName: "arrow-up"
                tip: qsTr("ຂຶ້ນໄປໂຟນເດີເທິງ")
                enabled: chooser.canGoUp
                onClicked: chooser.goUp()
            }
            Label {
                objectName: "fileChooserFolder"
                Layout.fillWidth: true
                text: chooser.folder
                elide: Text.ElideMiddle
                font.family: Theme.fontFamily
                color: Theme.muted
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: chooser.places
                delegate: Button {
                    required property var modelData
                    text: modelData.label
                    flat: true
                    font.family: Theme.fontFamily
                    Accessible.name: text
                    topInset: 2
                    bottomInset: 2
                    onClicked: chooser.goTo(modelData.path)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 96
            radius: 8
            border.color: Theme.line
            color: Theme.surface

            ListView {
                id: list
                objectName: "fileChooserList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: chooser
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    required property int index
                    required property string name
                    required property bool isFolder
                    required property string detail
                    width: ListView.view.width
                    height: 44
                    highlighted: !isFolder && name === chooser.fileName
                    Accessible.name: name
                    onClicked: chooser.activate(index)
                    onDoubleClicked: if (chooser.activate(index)) dialog.acceptTyped()
                    contentItem: RowLayout {
                        spacing: 10
                        Icon {
                            name: row.isFolder ? "folder" : "file"
                            color: row.isFolder ? Theme.secondary : Theme.muted
                            size: 20
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.name
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                        }
                        Label {
                            text: row.detail
                            color: Theme.muted
                            font.family: Theme.fontFamily
                        }
                    }
                }
            }
            Label {
                anchors.centerIn: parent
                visible: list.count === 0
                text: qsTr("ບໍ່ມີໄຟລ໌ທີ່ເລືອກໄດ້ໃນໂຟນເດີນີ້")
                color: Theme.muted
                font.family: Theme.fontFamily
            }
        }

        LabeledField {
            id: nameField
            objectName: "fileChooserNameField"
            Layout.fillWidth: true
            label: qsTr("ຊື່ໄຟລ໌")
            text: chooser.fileName
            onTextEdited: chooser.fileName = text
            onAccepted: dialog.acceptTyped()
        }
        Label {
            Layout.fillWidth: true
            visible: dialog.filterLabel !== ""
            text: qsTr("ປະເພດໄຟລ໌: ") + dialog.filterLabel
            color: Theme.muted
            font.family: Theme.fontFamily
            elide: Text.ElideRight
        }
        Label {
            objectName: "fileChooserError"
            Layout.fillWidth: true
            visible: chooser.errorText !== ""
            text: chooser.errorText
            color: Theme.error
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "fileChooserCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
        BusyButton {
            objectName: "fileChooserAcceptButton"
            text: dialog.acceptText
            onClicked: dialog.acceptTyped()
        }
    }
}
