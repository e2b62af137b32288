import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rudozu

// Asked when the window is to close while the last change could not be
// saved. Cancel (also Escape or a click outside) keeps the window; Close
// anyway ends the program. Cancel has the focus: Enter keeps what is there.
RoundedDialog {
    id: question

    signal closeConfirmed()

    objectName: "closeQuestion"
    title: Strings.tr.dialog.unsaved.title
    width: Math.min(420, parent ? parent.width - 48 : 420)
    onOpened: cancelButton.forceActiveFocus()

    contentItem: Label {
        text: Strings.tr.dialog.unsaved.content
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Theme.onSurfaceVariant
        font.pixelSize: 14
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 16
        implicitWidth: buttons.implicitWidth + 32

        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8

            TextButton {
                id: closeAnyway
                objectName: "closeAnywayButton"
                text: Strings.tr.dialog.unsaved.closeAnyway
                KeyNavigation.right: cancelButton
                onClicked: {
                    question.close()
                    question.closeConfirmed()
                }
            }
            TextButton {
                id: cancelButton
                objectName: "cancelButton"
                text: Strings.tr.common.cancel
                KeyNavigation.left: closeAnyway
                onClicked: question.close()
            }
        }
    }
}
