import QtQuick
import Zolvo
import QtQuick.Shapes

// The back office's symbols (categories, items, pictures, editing), drawn like Icon on a 24×24
// grid and tinted with any colour.
Item {
    id: icon
    property string name
    property color color: Theme.primary
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property var symbols: ({
        "category": ["M12 2.5l5.5 9h-11z", "M13 17.5a4.5 4.5 0 1 0 9 0a4.5 4.5 0 1 0 -9 0z", "M2.5 13h8.5v8.5H2.5z"],
        "menu": ["M3 5.5h18v2.2H3zM3 10.9h18v2.2H3zM3 16.3h18v2.2H3z"],
        "food": ["M5 2h1.4v6h1.2V2H9v6h1.2V2h1.4v7.2a3.2 3.2 0 0 1 -2.2 3V22H7.2V12.2A3.2 3.2 0 0 1 5 9.2z",
                 "M15 2c2.6 0 4.2 3.2 4.2 7.5V14h-2.2v8h-2z"],
        "add-photo": ["M2 7.5h4.2l2 -2.5h6.6l2 2.5H21V20H2zM7.2 13a4.3 4.3 0 1 0 8.6 0a4.3 4.3 0 1 0 -8.6 0z",
                      "M9.3 13a2.2 2.2 0 1 0 4.4 0a2.2 2.2 0 1 0 -4.4 0z",
                      "M19 1h2v2.5h2.5v2H21V8h-2V5.5h-2.5v-2H19z"],
        "add": ["M11 4.5h2v6.5h6.5v2H13v6.5h-2V13H4.5v-2H11z"],
        "edit": ["M3 17.3V21h3.7L17.8 9.9l-3.7 -3.7z",
                 "M20.7 7a1 1 0 0 0 0 -1.4l-2.3 -2.3a1 1 0 0 0 -1.4 0l-1.8 1.8l3.7 3.7z"],
        "delete": ["M6 7.5h12V19a2 2 0 0 1 -2 2H8a2 2 0 0 1 -2 -2z", "M5 4h4l1 -1h4l1 1h4v2H5z"],
        "person-add": ["M11 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0z", "M7 20c0 -3.2 4 -5 8 -5s8 1.8 8 5v1.5H7z",
                       "M4 7.5h2v3h3v2H6v3H4v-3H1v-2h3z"],
        "more": ["M10 5.5a2 2 0 1 0 4 0a2 2 0 1 0 -4 0zM10 12a2 2 0 1 0 4 0a2 2 0 1 0 -4 0zM10 18.5a2 2 0 1 0 4 0a2 2 0 1 0 -4 0z"],
        "table": ["M2 7h20v4.5H2z", "M4.5 11.5h2v9h-2zM17.5 11.5h2v9h-2z"]
    })

    Repeater {
        model: icon.symbols[icon.name] || []
        delegate: Shape {
            required property string modelData
            width: 24
            height: 24
            scale: icon.size / 24
            transformOrigin: Item.TopLeft
            layer.enabled: true
            layer.samples: 4
            layer.textureSize: Qt.size(Math.ceil(icon.size * 2), Math.ceil(icon.size * 2))
            layer.smooth: true
            ShapePath {
                fillColor: icon.color
                strokeColor: "transparent"
                strokeWidth: 0
                fillRule: ShapePath.OddEvenFill
                PathSvg { path: modelData }
            }
        }
    }
}
