import QtQuick
import Rudozu

// Where the keyboard's focus is: a 2 px line around the item it is put in,
// a little outside it so that it also shows around filled shapes.
Rectangle {
    property bool shown
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -gap
    color: "transparent"
    border.width: 2
    border.color: Theme.primary
    visible: shown
}
