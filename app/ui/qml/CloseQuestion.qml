import QtQuick
import QtQuick.Controls
import Rudozu

// Asked when the window is to close while the last change could not be
// saved. Cancel (also Escape or a click outside) keeps the window; Close
// anyway ends the program. Cancel has the focus: Enter keeps what is there.
RoundedDialog {
    id: question

    signal closeConfirmed()

    objectName: "closeQuestion"
    title: Strings.tr.dialog.unsaved.title
    preferredWidth: 420
    onOpened: cancelButton.forceActiveFocus()

    contentItem: Label {
        text: Strings.tr.dialog.unsaved.content
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyMedium
    }

    // "Close anyway" first, then "Cancel".
    footer: DialogButtons {
        buttonLayout: DialogButtonBox.WinLayout

        TextButton {
            id: closeAnyway
            objectName: "closeAnywayButton"
            text: Strings.tr.dialog.unsaved.closeAnyway
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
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
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            KeyNavigation.left: closeAnyway
        }
    }
}
