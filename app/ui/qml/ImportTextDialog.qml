import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// Share text typed or pasted: Cancel hands back nothing, Import the text. A
// text to correct comes back selected.
RoundedDialog {
    id: dialog

    property Question question

    function ask(question) {
        dialog.question = question
        textField.text = question.text
        dialog.open()
    }
    function submit(text) {
        dialog.question?.enterText(text)
        dialog.close()
    }

    objectName: "importTextDialog"
    title: qsTr("Enter Text", "import.enterText")
    preferredWidth: 520
    onOpened: {
        textField.forceActiveFocus()
        textField.selectAll()
    }
    onAccepted: dialog.question?.enterText(textField.text)
    onClosed: dialog.question?.finish()

    contentItem: ScrollView {
        implicitHeight: textField.font.pixelSize * 1.5 * 8 + 2 * textField.padding
        TextArea {
            id: textField
            objectName: "importTextField"
            placeholderText: qsTr("Please enter text", "import.enterTextHint")
            placeholderTextColor: Theme.onSurfaceVariant
            Material.accent: Theme.primary
            padding: Theme.spacingMedium
            wrapMode: TextEdit.WrapAnywhere
            selectByMouse: true
            Accessible.name: qsTr("Enter Text", "import.enterText")
            // A keyboard user leaves the field with Tab and Shift+Tab and
            // imports with Enter; Shift+Enter starts a new line. An input
            // method's Enter that ends a composition stays its own.
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    const next = textField.nextItemInFocusChain(event.key === Qt.Key_Tab)
                    if (next)
                        next.forceActiveFocus(event.key === Qt.Key_Tab ? Qt.TabFocusReason
                                                                       : Qt.BacktabFocusReason)
                    event.accepted = true
                } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                           && !(event.modifiers & Qt.ShiftModifier)
                           && !textField.inputMethodComposing) {
                    dialog.accept()
                    event.accepted = true
                } else if (event.matches(StandardKey.Paste)) {
                    // Too long to lay out in the field: read at once.
                    const pasted = dialog.question ? dialog.question.clipboardText() : ""
                    if (dialog.question && pasted.length > dialog.question.maxEditedTextLength) {
                        dialog.submit(pasted)
                        event.accepted = true
                    }
                }
            }
            background: Rectangle {
                radius: Theme.radiusExtraSmall
                color: "transparent"
                border.width: textField.activeFocus ? 2 : 1
                border.color: textField.activeFocus ? Theme.primary : Theme.outline
            }
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "cancelButton"
            text: qsTr("Cancel", "common.cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            objectName: "importButton"
            text: qsTr("Import", "common.import")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
