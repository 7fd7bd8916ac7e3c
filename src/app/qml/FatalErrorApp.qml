import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Shown instead of the program when start-up fails; there is no way on but to close it.
ApplicationWindow {
    id: fatal
    required property string errorText
    required property string stackText
    required property string logPath

    title: "Zolvo Lite" // i18n: as is (the fatal screen shows before any language is known)
    width: 1000
    height: 700
    visible: true
    color: Theme.primary
    Material.theme: Material.Dark
    Material.accent: Theme.textOnPrimary

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Icon {
            name: "error"
            color: Theme.error
            Layout.alignment: Qt.AlignHCenter
            size: 64
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Zolvo Lite failed to start" // i18n: as is (before any language is known)
            color: Theme.textOnPrimary
            font.bold: true
            font.pixelSize: Theme.fontHeadline
        }
        Label {
            objectName: "logPathLabel"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Log: " + fatal.logPath // i18n: as is
            color: Theme.textOnPrimary
            wrapMode: Text.WrapAnywhere
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            TextArea {
                objectName: "errorDetails"
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                color: Theme.textOnPrimary
                font.family: "monospace"
                font.pixelSize: Theme.fontSmall
                text: fatal.errorText + "\n\n" + fatal.stackText
                background: null
                Accessible.name: "Error details" // i18n: as is
            }
        }
    }
}
