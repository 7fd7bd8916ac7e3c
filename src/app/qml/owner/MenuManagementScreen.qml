import QtQuick; Item { objectName: "menuManagementScreen" }
