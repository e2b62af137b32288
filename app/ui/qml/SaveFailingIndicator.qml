import QtQuick
import QtQuick.Controls
import Rudozu

// The app bar's sign that the lists are not being saved: there while saves
// fail, gone with the first save that succeeds. Its tooltip (on hover and on
// keyboard focus) says what it means, and assistive technology reads the
// same text.
IconButton {
    id: indicator

    required property bool failing

    objectName: "saveFailingIndicator"
    visible: failing
    glyph: Icons.syncProblem
    iconColor: Theme.error
    toolTipText: qsTr("Timer lists cannot be saved", "messages.saveFailed")
    Accessible.role: Accessible.AlertMessage
    // Pressed, it shows its text at once.
    onClicked: ToolTip.show(toolTipText, 4000)
}
