import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// Saving a CSV file for a view-model that asks for it: the program's save dialog, then the
// question before an existing file is replaced. The model emits saveFileRequested and
// overwriteConfirmationRequested and takes chooseExportFile, confirmOverwrite and cancelExport.
Item {
    id: saver
    property var model

    Connections {
        target: saver.model
        function onSaveFileRequested(title, suggestedName) {
            saveDialog.title = title
            saveDialog.openIn("", suggestedName)
        }
        function onOverwriteConfirmationRequested(fileName) {
            overwriteDialog.fileName = fileName
            overwriteDialog.open()
        }
    }

    FileChooserDialog {
        id: saveDialog
        objectName: "saveCsvDialog"
        saveMode: true
        nameFilters: ["*.csv"]
        defaultSuffix: "csv"
        filterLabel: "CSV (*.csv)"
        onFileChosen: file => saver.model.chooseExportFile(file)
        onCancelled: saver.model.cancelExport()
    }

    Dialog {
        id: overwriteDialog
        objectName: "overwriteDialog"
        property string fileName
        property bool chosen: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 32)
        modal: true
        title: qsTr("ມີໄຟລ໌ຊື່ນີ້ແລ້ວ")
        onAboutToShow: chosen = false
        onClosed: if (!chosen) saver.model.cancelExport()

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            text: overwriteDialog.fileName + qsTr("\nບັນທຶກທັບໄຟລ໌ເດີມບໍ່?")
        }
        footer: DialogButtonBox {
            Button {
                objectName: "overwriteCancelButton"
                text: qsTr("ຍົກເລີກ")
                flat: true
                Accessible.name: text
                onClicked: overwriteDialog.close()
            }
            Button {
                objectName: "overwriteConfirmButton"
                text: qsTr("ບັນທຶກທັບ")
                highlighted: true
                Material.accent: Theme.primary
                Accessible.name: text
                onClicked: {
                    overwriteDialog.chosen = true
                    overwriteDialog.close()
                    saver.model.confirmOverwrite()
                }
            }
        }
    }
}
