import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

    function confirm() {
        if (!rules.acceptable)
            return
        const name = rules.result
        dialog.accept()
        dialog.nameChosen(name)
    }

    width: Math.min(420, parent ? parent.width - 48 : 420)
    focus: true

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
        spacing: 4

        TextField {
            id: field
            objectName: "nameField"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            focus: true
            Accessible.name: dialog.title
            onAccepted: dialog.confirm()
        }

        Label {
            objectName: "errorLine"
            Layout.fillWidth: true
            text: rules.errorText
            visible: text.length > 0
            color: Theme.error
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 16
        implicitWidth: actions.implicitWidth + 32

        RowLayout {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8

            TextButton {
                objectName: "cancelButton"
                text: Strings.tr.common.cancel
                onClicked: dialog.reject()
            }
            TextButton {
                objectName: "okButton"
                text: Strings.tr.common.ok
                enabled: rules.acceptable
                onClicked: dialog.confirm()
            }
        }
    }
}
