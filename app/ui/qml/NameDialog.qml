import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rudozu

// A dialog that asks for a name: the field starts with the present name and
// has the focus, the error line follows every change, "OK" (or Enter) hands
// back the trimmed name only when the rules accept it; "Cancel", Escape or a
// click outside hand back nothing.
RoundedDialog {
    id: dialog

    property alias kind: rules.kind
    property alias currentName: rules.currentName
    property alias takenNames: rules.takenNames
    property string initialText
    property string hint

    // The accepted name, trimmed.
    signal nameChosen(string name)

    preferredWidth: 420
    acceptable: rules.acceptable
    enterAccepts: true
    focus: true

    onAccepted: dialog.nameChosen(rules.result)

    onAboutToShow: {
        field.text = dialog.initialText
        field.selectAll()
    }
    onOpened: field.forceActiveFocus()

    NameModel {
        id: rules
        text: field.text
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingExtraSmall

        TextField {
            id: field
            objectName: "nameField"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            focus: true
            Accessible.name: dialog.title
            onAccepted: dialog.acceptIfAllowed()
        }

        Label {
            objectName: "errorLine"
            Layout.fillWidth: true
            text: rules.errorText
            visible: text.length > 0
            color: Theme.error
            font.pixelSize: Theme.fontBodySmall
            wrapMode: Text.Wrap
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "cancelButton"
            text: Strings.tr.common.cancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            objectName: "okButton"
            text: Strings.tr.common.ok
            enabled: rules.acceptable
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
