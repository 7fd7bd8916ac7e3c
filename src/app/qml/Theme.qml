pragma Singleton
import QtQuick

// The program's look in one place: colours, radii and the Lao font.
QtObject {
    readonly property color primary: "#3E2723"
    readonly property color secondary: "#6D4C41"
    readonly property color textOnPrimary: "#FFFFFF"
    readonly property color success: "#2E7D32"
    readonly property color warning: "#EF6C00"
    readonly property color error: "#C62828"
    readonly property color muted: "#757575"
    readonly property color surface: "#FFFFFF"
    readonly property color background: "#F5F0EE"
    readonly property int cardRadius: 12
    readonly property string fontFamily: "NotoSansLao"
    readonly property int railBreakpoint: 900
}
