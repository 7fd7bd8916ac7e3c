pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Shapes

// A small vector symbol drawn on a 24×24 grid, tinted with any colour. Each entry of a symbol is
// drawn as its own layer (even-odd fill inside a layer, so rings and cut-outs work).
Item {
    id: icon
    property string name
    property color color: Theme.primary
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property var symbols: ({
        "coffee": ["M4 8h12v5a5 5 0 0 1 -5 5h-2a5 5 0 0 1 -5 -5z",
                   "M16 9h2a3 3 0 0 1 0 6h-2v-2h2a1 1 0 0 0 0 -2h-2z",
                   "M3 19.5h16v1.8H3z",
                   "M7.2 2.5h1.6v4H7.2zM11.2 2.5h1.6v4h-1.6z"],
        "person": ["M8 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0z",
                   "M4 20.5c0 -4.2 3.8 -6.5 8 -6.5s8 2.3 8 6.5z"],
        "lock": ["M5.5 10h13v11h-13zM11 14v3.5h2V14z",
                 "M7.5 10V7.5a4.5 4.5 0 0 1 9 0V10h-2V7.5a2.5 2.5 0 0 0 -5 0V10z"],
        "eye": ["M1.5 12c2.6 -4.6 6.2 -7 10.5 -7s7.9 2.4 10.5 7c-2.6 4.6 -6.2 7 -10.5 7s-7.9 -2.4 -10.5 -7z"
                + "M8 12a4 4 0 1 0 8 0a4 4 0 1 0 -8 0z",
                "M10 12a2 2 0 1 0 4 0a2 2 0 1 0 -4 0z"],
        "eye-off": ["M1.5 12c2.6 -4.6 6.2 -7 10.5 -7s7.9 2.4 10.5 7c-2.6 4.6 -6.2 7 -10.5 7s-7.9 -2.4 -10.5 -7z"
                    + "M8 12a4 4 0 1 0 8 0a4 4 0 1 0 -8 0z",
                    "M3.4 2l18.6 18.6l-1.4 1.4L2 3.4z"],
        "restaurant": ["M5 2h1.4v6h1.2V2H9v6h1.2V2h1.4v7.2a3.2 3.2 0 0 1 -2.2 3V22H7.2V12.2A3.2 3.2 0 0 1 5 9.2z",
                       "M15 2c2.6 0 4.2 3.2 4.2 7.5V14h-2.2v8h-2z"],
        "table": ["M2 7h20v4.5H2zM3.8 8.8v0.9h16.4v-0.9z", "M4.5 11.5h2v9h-2zM17.5 11.5h2v9h-2z"],
        "table-filled": ["M2 7h20v4.5H2z", "M4.5 11.5h2v9h-2zM17.5 11.5h2v9h-2z"],
        "chart": ["M3.5 12h4.5v8.5H3.5zM5.2 13.7v5.1h1.1v-5.1z",
                  "M9.75 5h4.5v15.5h-4.5zM11.45 6.7v12.1h1.1V6.7z",
                  "M16 9h4.5v11.5H16zM17.7 10.7v8.1h1.1v-8.1z"],
        "chart-filled": ["M3.5 12h4.5v8.5H3.5z", "M9.75 5h4.5v15.5h-4.5z", "M16 9h4.5v11.5H16z"],
        "home": ["M12 3l9.5 8.5h-3V21h-5v-6h-3v6h-5v-9.5h-3z"],
        "refresh": ["M12 4a8 8 0 1 0 7.75 10h-2.1A6 6 0 1 1 12 6c1.66 0 3.1 0.68 4.2 1.8L13 11h8V3l-2.9 2.9A8 8 0 0 0 12 4z"],
        "logout": ["M4 3h9v2H6v14h7v2H4z", "M15 7l5 5l-5 5v-3.5H9v-3h6z"],
        "cart": ["M2 3h3l2.6 11h10.6l2.3 -8H7.2l-0.5 -2H22l-3.3 12H6.1L3.5 5H2z",
                 "M7 19.5a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0zM15 19.5a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0z"]
    })

    Repeater {
        model: icon.symbols[icon.name] || []
        delegate: Shape {
            id: glyph
            required property string modelData
            width: 24
            height: 24
            scale: icon.size / 24
            transformOrigin: Item.TopLeft
            layer.enabled: true
            layer.samples: 4
            // Drawn at the final size (and twice over), not stretched from the 24-pixel grid.
            layer.textureSize: Qt.size(Math.ceil(icon.size * 2), Math.ceil(icon.size * 2))
            layer.smooth: true
            ShapePath {
                fillColor: icon.color
                strokeColor: "transparent"
                strokeWidth: 0
                fillRule: ShapePath.OddEvenFill
                PathSvg { path: glyph.modelData }
            }
        }
    }
}
