import QtQuick
import QtQuick.Controls
import Rudozu

// A number wheel of the duration picker: three numbers at a time, 40 px
// each, the chosen one in the middle on a highlight; no wrapping, no leading
// zeros.
Tumbler {
    id: wheel

    implicitWidth: 100
    implicitHeight: 120
    visibleItemCount: 3
    wrap: false

    delegate: Label {
        required property var modelData
        required property int index
        text: modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 22
        color: Theme.onSurface
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
    }

    Rectangle {
        z: -1
        anchors.centerIn: parent
        width: parent.width
        height: 40
        radius: 8
        color: Theme.secondaryContainer
    }
}
