import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A dark-brown title bar with the screen's title, the signed-in person and a sign-out button.
ToolBar {
    id: header
    property string title
    property bool showSignOut: true

    background: Rectangle {
        implicitHeight: 56
        color: Theme.primary
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        Label {
            text: header.title
            color: "white"
            font.bold: true
            font.pixelSize: 20
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
        Label {
            visible: App.auth.signedIn
            text: App.auth.displayName
            color: "#D7CCC8"
            font.pixelSize: 14
        }
        IconButton {
            objectName: "signOutButton"
            visible: header.showSignOut
            iconName: "logout"
            iconColor: "white"
            tip: "ອອກຈາກລະບົບ"
            onClicked: App.signOut()
        }
    }
}
