import QtQuick
import QtQuick.Layouts

// A dialog's footer: its buttons in a row at the right.
Item {
    default property alias buttons: row.data

    implicitHeight: row.implicitHeight + 16
    implicitWidth: row.implicitWidth + 32

    RowLayout {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.top: parent.top
        spacing: 8
    }
}
