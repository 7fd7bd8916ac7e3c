import QtQuick; Item { objectName: "tableManagementScreen" }
