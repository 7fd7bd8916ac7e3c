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

        ErrorIcon {
            Layout.alignment: Qt.AlignHCenter
            size: 64
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.message
            font.pixelSize: 16
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "ລອງໃຫມ່"
            Accessible.name: text
            highlighted: true
            leftPadding: 16
            rightPadding: 20
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    color: "white"
                    size: 20
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ລອງໃຫມ່"
                    color: "white"
                }
            }
            onClicked: view.retryRequested()
        }
    }
}
