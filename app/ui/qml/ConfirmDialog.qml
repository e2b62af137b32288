import QtQuick
import QtQuick.Controls
import Rudozu

// A question with Cancel and OK (update, delete); Enter is OK, Escape or a
// click outside is Cancel.
RoundedDialog {
    id: dialog

    property Question question
    property string content

    function ask(question) {
        dialog.question = question
        dialog.title = question.title
        dialog.content = question.text
        dialog.open()
    }

    objectName: "confirmDialog"
    preferredWidth: 420
    enterAccepts: true
    onOpened: okButton.forceActiveFocus()
    onAccepted: dialog.question?.accept()
    onClosed: dialog.question?.finish()

    contentItem: Label {
        text: dialog.content
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyMedium
    }

    footer: DialogButtons {
        TextButton {
            objectName: "cancelButton"
            text: qsTr("Cancel", "common.cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            id: okButton
            objectName: "okButton"
            text: qsTr("OK", "common.ok")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
