import QtQuick; Item { objectName: "staffScreen" }
