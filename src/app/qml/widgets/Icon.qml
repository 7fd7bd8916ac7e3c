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
        "print": ["M6.5 2h11v5h-11z", "M2.5 8h19v9h-3.5v-4h-12v4H2.5z", "M7.5 14.5h9V22h-9zM9 16v4.5h6V16z"],
        "download": ["M11 3h2v10.2l3.6 -3.6l1.4 1.4l-6 6l-6 -6l1.4 -1.4l3.6 3.6z", "M4 19h16v2H4z"],
        "home": ["M12 3l9.5 8.5h-3V21h-5v-6h-3v6h-5v-9.5h-3z"],
        "refresh": ["M12 4a8 8 0 1 0 7.75 10h-2.1A6 6 0 1 1 12 6c1.66 0 3.1 0.68 4.2 1.8L13 11h8V3l-2.9 2.9A8 8 0 0 0 12 4z"],
        "logout": ["M4 3h9v2H6v14h7v2H4z", "M15 7l5 5l-5 5v-3.5H9v-3h6z"],
        "cart": ["M2 3h3l2.6 11h10.6l2.3 -8H7.2l-0.5 -2H22l-3.3 12H6.1L3.5 5H2z",
                 "M7 19.5a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0zM15 19.5a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0z"],
        // The owner's back office.
        "dashboard": ["M3 3h8v10h-8zM5 5h4v6h-4z", "M13 3h8v6h-8zM15 5h4v2h-4z", "M13 11h8v10h-8zM15 13h4v6h-4z", "M3 15h8v6h-8zM5 17h4v2h-4z"],
        "dashboard-filled": ["M3 3h8v10h-8z", "M13 3h8v6h-8z", "M13 11h8v10h-8z", "M3 15h8v6h-8z"],
        "people": ["M5.5 8a3.5 3.5 0 1 0 7.0 0a3.5 3.5 0 1 0 -7.0 0zM7.2 8a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0z", "M2 20c0-3.6 3.1-5.5 7-5.5s7 1.9 7 5.5zM4.2 18.3h9.6c-0.6-1.3-2.4-2.1-4.8-2.1s-4.2 0.8-4.8 2.1z", "M14.4 9a2.6 2.6 0 1 0 5.2 0a2.6 2.6 0 1 0 -5.2 0z", "M17.5 14c2.6 0.2 4.5 2 4.5 4.5v1.5h-4v-1.5c0-1.7-0.6-3.2-1.8-4.3z"],
        "people-filled": ["M5.5 8a3.5 3.5 0 1 0 7.0 0a3.5 3.5 0 1 0 -7.0 0z", "M2 20c0-3.6 3.1-5.5 7-5.5s7 1.9 7 5.5z", "M14.4 9a2.6 2.6 0 1 0 5.2 0a2.6 2.6 0 1 0 -5.2 0z", "M17.5 14c2.6 0.2 4.5 2 4.5 4.5v1.5h-4v-1.5c0-1.7-0.6-3.2-1.8-4.3z"],
        "settings": ["M12.98 2.05L14.9 2.43L15.58 5.3L16.82 6.13L19.73 5.66L20.82 7.29L19.27 9.79L19.56 11.26L21.95 12.98L21.57 14.9L18.7 15.58L17.87 16.82L18.34 19.73L16.71 20.82L14.21 19.27L12.74 19.56L11.02 21.95L9.1 21.57L8.42 18.7L7.18 17.87L4.27 18.34L3.18 16.71L4.73 14.21L4.44 12.74L2.05 11.02L2.43 9.1L5.3 8.42L6.13 7.18L5.66 4.27L7.29 3.18L9.79 4.73L11.26 4.44zM6.4 12a5.6 5.6 0 1 0 11.2 0a5.6 5.6 0 1 0 -11.2 0z", "M8.8 12a3.2 3.2 0 1 0 6.4 0a3.2 3.2 0 1 0 -6.4 0z"],
        "settings-filled": ["M12.98 2.05L14.9 2.43L15.58 5.3L16.82 6.13L19.73 5.66L20.82 7.29L19.27 9.79L19.56 11.26L21.95 12.98L21.57 14.9L18.7 15.58L17.87 16.82L18.34 19.73L16.71 20.82L14.21 19.27L12.74 19.56L11.02 21.95L9.1 21.57L8.42 18.7L7.18 17.87L4.27 18.34L3.18 16.71L4.73 14.21L4.44 12.74L2.05 11.02L2.43 9.1L5.3 8.42L6.13 7.18L5.66 4.27L7.29 3.18L9.79 4.73L11.26 4.44zM9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0z"],
        "point-of-sale": ["M5 2h14v7h-14zM7 4h10v3h-10z", "M3 11h18v10h-18zM5 13h14v6h-14z", "M7 14.5h2v1.5h-2zM11 14.5h2v1.5h-2zM15 14.5h2v1.5h-2z", "M11 9h2v2h-2z"],
        "point-of-sale-filled": ["M5 2h14v7h-14z", "M11 9h2v2h-2z", "M3 11h18v10h-18zM7 14.5h2v1.5h-2zM11 14.5h2v1.5h-2zM15 14.5h2v1.5h-2z"],
        "money": ["M2 6h20v12h-20zM4 8h16v8h-16z", "M9.2 12a2.8 2.8 0 1 0 5.6 0a2.8 2.8 0 1 0 -5.6 0z", "M5.5 11h2v2h-2zM16.5 11h2v2h-2z"],
        "receipt": ["M5 2h14v20l-2.33-1.5l-2.33 1.5l-2.34-1.5l-2.33 1.5l-2.34-1.5L5 22zM7 4v14.4l0.33-0.2l2.34 1.5l2.33-1.5l2.33 1.5l2.34-1.5l0.33 0.2V4z", "M8.5 7h7v1.6h-7zM8.5 10.5h7v1.6h-7zM8.5 14h4.5v1.6h-4.5z"],
        "add-photo": ["M3 5h11v2H5v12h14v-7h2v9H3z", "M6.5 17l3.5-4.5l2.5 3l2-2.5l3 4z", "M18 2h2v3h3v2h-3v3h-2V7h-3V5h3z"],
        "broken-image": ["M3 3h18v8.5l-3-3l-4 4l-4-4l-4 4l-3-3zM5 5v4.7l1 1l4-4l4 4l4-4l1 1V5z", "M3 15.5l3 3l4-4l4 4l4-4l3 3V21H3zM5 19h14v-0.7l-1-1l-4 4l-4-4l-4 4l-1-1z"],
        // The file chooser.
        "folder": ["M2 5h7.5l2 2.5H22V20H2z"],
        "file": ["M5 2h9.5L20 7.5V22H5zM7 4v16h11V9h-5V4z"],
        "arrow-up": ["M11 20V7.8l-5.6 5.6L4 12l8-8l8 8l-1.4 1.4L13 7.8V20z"],
        "printer": ["M6 2h12v5h-12zM8 4h8v3h-8z", "M2 8h20v9h-4v-2h2V10H4v5h2v2H2z", "M6 13h12v9h-12zM8 15h8v5h-8z"]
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
