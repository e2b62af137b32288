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
    width: Math.min(420, parent ? parent.width - 48 : 420)
    onOpened: okButton.forceActiveFocus()
    onAboutToHide: dialog.question?.cancel()
    onClosed: dialog.question?.finish()

    contentItem: Label {
        text: dialog.content
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Theme.onSurfaceVariant
        font.pixelSize: 14
    }

    footer: DialogButtons {
        TextButton {
            objectName: "cancelButton"
            text: Strings.tr.common.cancel
            onClicked: dialog.close()
        }
        TextButton {
            id: okButton
            objectName: "okButton"
            text: Strings.tr.common.ok
            onClicked: {
                dialog.question?.accept()
                dialog.close()
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: dialog.opened
        onActivated: okButton.clicked()
    }
}
