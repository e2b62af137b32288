import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A dialog action: flat, in the primary colour, its text as written.
Button {
    id: control

    flat: true
    font.capitalization: Font.MixedCase
    Material.foreground: Theme.primary

    // Where the keyboard's focus is, plainly.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: control.topInset
        anchors.bottomMargin: control.bottomInset
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        visible: control.visualFocus
    }
}
