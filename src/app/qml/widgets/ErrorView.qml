import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The shared error panel: a large red symbol, the message, and "ລອງໃຫມ່" that runs the retry.
Item {
    id: view
    objectName: "errorView"
    property string message
    signal retryRequested()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16

        Icon {
            name: "error"
            color: Theme.error
            Layout.alignment: Qt.AlignHCenter
            size: 64
        }
        Label {
            objectName: "errorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.message
            font.pixelSize: Theme.fontLarge
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: 48
            topInset: 0
            bottomInset: 0
            text: qsTr("ລອງໃຫມ່")
            Accessible.name: text
            highlighted: true
            focusPolicy: Qt.StrongFocus
            leftPadding: 16
            rightPadding: 20
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    color: Theme.textOnPrimary
                    size: 20
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("ລອງໃຫມ່")
                    color: Theme.textOnPrimary
                }
            }
            onClicked: view.retryRequested()
        }
    }
}
