import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rudozu

// Where to import from: two rows, no buttons; closing it otherwise is no
// choice.
RoundedDialog {
    id: dialog

    property Question question

    function ask(question) {
        dialog.question = question
        dialog.open()
    }
    function choose(source) {
        dialog.question?.chooseSource(source)
        dialog.close()
    }

    objectName: "importSourceDialog"
    title: qsTr("Load Timer List", "import.title")
    preferredWidth: 360
    leftPadding: 0
    rightPadding: 0
    bottomPadding: Theme.spacingLarge
    onOpened: fromFile.forceActiveFocus()
    onClosed: dialog.question?.finish()

    contentItem: ColumnLayout {
        spacing: 0

        SourceRow {
            id: fromFile
            objectName: "fromFileRow"
            glyph: Icons.insertDriveFile
            text: qsTr("From File", "import.fromFile")
            KeyNavigation.down: fromText
            onClicked: dialog.choose(Question.FromFile)
        }
        SourceRow {
            id: fromText
            objectName: "fromTextRow"
            glyph: Icons.textFields
            text: qsTr("From Text", "import.fromText")
            KeyNavigation.up: fromFile
            onClicked: dialog.choose(Question.FromText)
        }
    }

    component SourceRow: ItemDelegate {
        id: row

        property string glyph

        Layout.fillWidth: true
        leftPadding: Theme.spacingExtraLarge
        rightPadding: Theme.spacingExtraLarge
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        // The row that Enter chooses, however the dialog was opened.
        FocusRing {
            objectName: "focusRing"
            gap: -Theme.spacingHairline
            shown: row.activeFocus
        }

        contentItem: RowLayout {
            spacing: Theme.spacingLarge
            MaterialIcon {
                text: row.glyph
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: row.text
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
            }
        }
    }
}
