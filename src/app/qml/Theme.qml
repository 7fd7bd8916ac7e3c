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

    // Surfaces and lines.
    readonly property color surfaceWarm: "#EFEBE9"      // tinted panels, pressed rows, picture wells
    readonly property color surfaceWarmHover: "#F7F3F2"
    readonly property color surfaceMuted: "#EEEEEE"     // unselected chips and tiles
    readonly property color surfaceHover: "#FAFAFA"     // hovered cards, disabled fields
    readonly property color surfaceSubtle: "#F5F5F5"
    readonly property color lineWarm: "#D7CCC8"         // dividers on warm surfaces, a picked range
    readonly property color line: "#E0E0E0"             // neutral dividers and card borders
    readonly property color cardBorder: "#E6DED9"
    readonly property color fieldBorder: "#BDBDBD"      // idle field borders, disabled text
    readonly property color borderWarm: "#BCAAA4"
    readonly property color borderWarmStrong: "#A1887F"

    // Text.
    readonly property color textStrong: "#212121"
    readonly property color textBody: "#424242"
    readonly property color textSoft: "#616161"
    readonly property color hint: "#9E9E9E"

    // Accents and states.
    readonly property color attention: "#E64A19"        // send to the kitchen, the change to hand back
    readonly property color info: "#1565C0"
    readonly property color roleCashier: "#607D8B"
    readonly property color rangeEnd: "#FFB74D"
    readonly property color primaryPressed: "#5D4037"
    readonly property color errorSurface: "#FFEBEE"
    readonly property color errorBorder: "#EF9A9A"
    readonly property color successSurface: "#E8F5E9"
    readonly property color snackbar: "#323232"
    readonly property color scrim: "#99000000"
    readonly property color shadowFade: "#18000000"

    // Text sizes, in pixels.
    readonly property int fontTiny: 11
    readonly property int fontSmall: 12
    readonly property int fontCaption: 13      // field labels, hints under a field
    readonly property int fontBody: 14
    readonly property int fontMedium: 15       // list rows
    readonly property int fontLarge: 16        // fields and buttons
    readonly property int fontLead: 17
    readonly property int fontTitle: 18        // card and dialog titles
    readonly property int fontHeading: 20      // screen titles
    readonly property int fontHeadline: 22
    readonly property int fontDisplay: 24      // totals
    readonly property int fontDisplayLarge: 28
    readonly property int fontHero: 36         // the change to hand back

    readonly property int cardRadius: 12
    readonly property string fontFamily: "NotoSansLao"
    readonly property int railBreakpoint: 900
}
