import QtQuick
import Zolvo
import QtQuick.Shapes

// The symbols of the order-taking screen, drawn like the shared Icon on a 24×24 grid.
Item {
    id: icon
    property string name
    property color color: Theme.primary
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property var symbols: ({
        "back": ["M20 11v2H7.8l5.6 5.6L12 20l-8 -8l8 -8l1.4 1.4L7.8 11z"],
        "dropdown": ["M7 10l5 5l5 -5z"],
        "plus": ["M11 5h2v6h6v2h-6v6h-2v-6H5v-2h6z"],
        "minus": ["M5 11h14v2H5z"],
        "note": ["M4 4h16v12l-4 4H4zM6 6v12h9v-3h3V6zM8 8h8v1.6H8zM8 11h8v1.6H8zM8 14h5v1.6H8z"],
        "receipt": ["M5 2h14v20l-2.3 -1.5l-2.4 1.5l-2.3 -1.5l-2.3 1.5l-2.4 -1.5L5 22z"
                    + "M8 6.5v1.6h8V6.5zM8 10.2v1.6h8v-1.6zM8 13.9v1.6h5v-1.6z"],
        "discount": ["M3 12l9 -9h9v9l-9 9zM15.5 6a2 2 0 1 0 0.01 0z"],
        "delete": ["M6 7h12l-1 14H7zM9 3h6l1 2h4v2H4V5h4z"],
        "send": ["M2 21l21 -9L2 3v7l15 2l-15 2z"],
        "payment": ["M2 5h20v14H2zM4 9v8h16V9zM4 6.5v1h16v-1zM6 13h5v2H6z"],
        "cart": ["M2 3h3l2.6 11h10.6l2.3 -8H7.2l-0.5 -2H22l-3.3 12H6.1L3.5 5H2z",
                 "M7 19.5a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0zM15 19.5a1.8 1.8 0 1 0 3.6 0a1.8 1.8 0 1 0 -3.6 0z"],
        "fastfood": ["M3 15h18v2H3zM4 18h16a2 2 0 0 1 -2 2H6a2 2 0 0 1 -2 -2zM3 14c0 -4 4 -6 9 -6s9 2 9 6z",
                     "M15 2h2l-1 5h-1.6z"],
        "cash": ["M1.5 6h21v12h-21zM3.5 8v8h17V8zM12 9a3 3 0 1 0 0.01 0z"],
        "qr": ["M3 3h8v8H3zM5 5v4h4V5zM13 3h8v8h-8zM15 5v4h4V5zM3 13h8v8H3zM5 15v4h4v-4z",
               "M13 13h3v3h-3zM18 13h3v3h-3zM16 16h2v2h-2zM13 18h3v3h-3zM18 18h3v3h-3z"],
        "bank": ["M12 2l10 5v2H2V7z", "M4 10h3v8H4zM10.5 10h3v8h-3zM17 10h3v8h-3z", "M2 19h20v3H2z"],
        "check": ["M9 16.2l-4.2 -4.2l-1.4 1.4L9 19L21 7l-1.4 -1.4z"],
        "close": ["M6.4 5L5 6.4L10.6 12L5 17.6L6.4 19L12 13.4L17.6 19L19 17.6L13.4 12L19 6.4L17.6 5L12 10.6z"],
        "refresh": ["M12 4a8 8 0 1 0 7.75 10h-2.1A6 6 0 1 1 12 6c1.66 0 3.1 0.68 4.2 1.8L13 11h8V3l-2.9 2.9A8 8 0 0 0 12 4z"],
        "logout": ["M4 3h9v2H6v14h7v2H4z", "M15 7l5 5l-5 5v-3.5H9v-3h6z"]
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
