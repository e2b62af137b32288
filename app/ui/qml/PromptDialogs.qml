import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Rudozu

// The dialogs that answer the list flows' questions: confirmations (update,
// delete), the import source, the import text, the open and save file
// dialogs and the export dialog. One dialog shows at a time; a question that
// arrives meanwhile waits for its turn. Every way of closing a dialog answers
// its question exactly once.
Item {
    id: dialogs

    required property DialogPrompts prompts
    // Questions waiting for their dialog: { kind, id, args }.
    property var queue: []
    property bool busy: false
    property int questionId: 0
    property bool answered: false
    property ExportModel exportState: null

    readonly property alias confirmDialog: confirmDialog
    readonly property alias sourceDialog: sourceDialog
    readonly property alias textDialog: textDialog
    readonly property alias exportDialog: exportDialog

    function enqueue(kind, id, args) {
        queue.push({ kind: kind, id: id, args: args })
        showNext()
    }

    function showNext() {
        if (busy || queue.length === 0)
            return
        const question = queue.shift()
        busy = true
        answered = false
        questionId = question.id
        switch (question.kind) {
        case "confirm":
            confirmDialog.title = question.args[0]
            confirmDialog.content = question.args[1]
            confirmDialog.open()
            break
        case "source":
            sourceDialog.open()
            break
        case "text":
            textField.text = question.args[0] || ""
            textDialog.open()
            break
        case "open":
            openDialog.nameFilters = dialogs.filters(question.args[0])
            openDialog.currentFolder = dialogs.prompts.suggestedFolderUrl()
            openDialog.open()
            break
        case "save": {
            const file = dialogs.prompts.suggestedFileUrl(question.args[1])
            saveDialog.title = question.args[0]
            saveDialog.nameFilters = dialogs.filters(question.args[2])
            saveDialog.currentFolder = dialogs.prompts.folderOf(file)
            saveDialog.selectedFile = file
            saveDialog.open()
            break
        }
        }
    }

    // The list files' filter first, then every file.
    function filters(extensions) {
        const globs = extensions.map(e => "*." + e).join(" ")
        return [Strings.tr["import"].fileFilter + " (" + globs + ")",
                Strings.tr.common.allFiles + " (*)"]
    }

    function answer(value) {
        if (answered)
            return
        answered = true
        dialogs.prompts.answer(questionId, value)
    }

    function answerWithFile(url, folder) {
        if (answered)
            return
        answered = true
        dialogs.prompts.answerWithFile(questionId, url, folder)
    }

    // The dialog of the question has closed: the next one may show.
    function finish() {
        busy = false
        Qt.callLater(showNext)
    }

    // The questions, as the prompts ask them. The first reaches the dialogs
    // from whoever made them on that question; the rest come straight here.
    function confirm(id, title, content) {
        dialogs.enqueue("confirm", id, [title, content])
    }
    function chooseImportSource(id) {
        dialogs.enqueue("source", id, [])
    }
    function askImportText(id, text) {
        dialogs.enqueue("text", id, [text])
    }
    function chooseFileToOpen(id, extensions) {
        dialogs.enqueue("open", id, [extensions])
    }
    function chooseFileToSave(id, title, suggestedName, extensions) {
        dialogs.enqueue("save", id, [title, suggestedName, extensions])
    }
    // Not queued: its save dialog opens above it.
    function showExport(state) {
        dialogs.exportState = state
        exportDialog.open()
    }

    Connections {
        target: dialogs.prompts
        function onConfirmRequested(id, title, content) {
            dialogs.confirm(id, title, content)
        }
        function onImportSourceRequested(id) {
            dialogs.chooseImportSource(id)
        }
        function onImportTextRequested(id, text) {
            dialogs.askImportText(id, text)
        }
        function onOpenFileRequested(id, extensions) {
            dialogs.chooseFileToOpen(id, extensions)
        }
        function onSaveFileRequested(id, title, suggestedName, extensions) {
            dialogs.chooseFileToSave(id, title, suggestedName, extensions)
        }
        function onExportDialogRequested(state) {
            dialogs.showExport(state)
        }
    }

    // A question with Cancel and OK; Enter is OK, Escape or a click outside
    // is Cancel.
    RoundedDialog {
        id: confirmDialog
        objectName: "confirmDialog"

        property string content

        width: Math.min(420, parent ? parent.width - 48 : 420)
        onOpened: confirmOk.forceActiveFocus()
        onAboutToHide: dialogs.answer(false)
        onClosed: dialogs.finish()

        contentItem: Label {
            text: confirmDialog.content
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
            font.pixelSize: 14
        }

        footer: DialogButtons {
            TextButton {
                objectName: "cancelButton"
                text: Strings.tr.common.cancel
                onClicked: confirmDialog.close()
            }
            TextButton {
                id: confirmOk
                objectName: "okButton"
                text: Strings.tr.common.ok
                onClicked: {
                    dialogs.answer(true)
                    confirmDialog.close()
                }
            }
        }

        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: confirmDialog.opened
            onActivated: confirmOk.clicked()
        }
    }

    // Where to import from: two rows, no buttons; closing it otherwise is no
    // choice.
    RoundedDialog {
        id: sourceDialog
        objectName: "importSourceDialog"
        title: Strings.tr["import"].title
        width: Math.min(360, parent ? parent.width - 48 : 360)
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 16
        onOpened: fromFile.forceActiveFocus()
        onAboutToHide: dialogs.answer(null)
        onClosed: dialogs.finish()

        contentItem: ColumnLayout {
            spacing: 0

            SourceRow {
                id: fromFile
                objectName: "fromFileRow"
                glyph: Icons.insertDriveFile
                text: Strings.tr["import"].fromFile
                KeyNavigation.down: fromText
                onClicked: {
                    dialogs.answer("file")
                    sourceDialog.close()
                }
            }
            SourceRow {
                id: fromText
                objectName: "fromTextRow"
                glyph: Icons.textFields
                text: Strings.tr["import"].fromText
                KeyNavigation.up: fromFile
                onClicked: {
                    dialogs.answer("text")
                    sourceDialog.close()
                }
            }
        }
    }

    component SourceRow: ItemDelegate {
        id: row

        property string glyph

        Layout.fillWidth: true
        leftPadding: 24
        rightPadding: 24
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        // The row that Enter chooses, however the dialog was opened.
        FocusRing {
            objectName: "focusRing"
            gap: -2
            shown: row.activeFocus
        }

        contentItem: RowLayout {
            spacing: 16
            MaterialIcon {
                text: row.glyph
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: row.text
                color: Theme.onSurface
                font.pixelSize: 16
            }
        }
    }

    component DialogButtons: Item {
        default property alias buttons: row.data

        implicitHeight: row.implicitHeight + 16
        implicitWidth: row.implicitWidth + 32

        RowLayout {
            id: row
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8
        }
    }

    // Share text typed or pasted: Cancel hands back nothing, Import the text.
    RoundedDialog {
        id: textDialog
        objectName: "importTextDialog"
        title: Strings.tr["import"].enterText
        width: Math.min(520, parent ? parent.width - 48 : 520)
        onOpened: {
            textField.forceActiveFocus()
            textField.selectAll()
        }
        onAboutToHide: dialogs.answer(null)
        onClosed: dialogs.finish()

        contentItem: ScrollView {
            implicitHeight: textField.font.pixelSize * 1.5 * 8 + 24
            TextArea {
                id: textField
                objectName: "importTextField"
                placeholderText: Strings.tr["import"].enterTextHint
                placeholderTextColor: Theme.onSurfaceVariant
                Material.accent: Theme.primary
                padding: 12
                wrapMode: TextEdit.WrapAnywhere
                selectByMouse: true
                Accessible.name: Strings.tr["import"].enterText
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
                        importButton.clicked()
                        event.accepted = true
                    } else if (event.matches(StandardKey.Paste)) {
                        // Too long to lay out in the field: read at once.
                        const pasted = dialogs.prompts.clipboardText()
                        if (pasted.length > dialogs.prompts.maxEditedTextLength) {
                            dialogs.answer(pasted)
                            textDialog.close()
                            event.accepted = true
                        }
                    }
                }
                background: Rectangle {
                    radius: 4
                    color: "transparent"
                    border.width: textField.activeFocus ? 2 : 1
                    border.color: textField.activeFocus ? Theme.primary : Theme.outline
                }
            }
        }

        footer: DialogButtons {
            TextButton {
                objectName: "cancelButton"
                text: Strings.tr.common.cancel
                onClicked: textDialog.close()
            }
            TextButton {
                id: importButton
                objectName: "importButton"
                text: Strings.tr.common["import"]
                onClicked: {
                    dialogs.answer(textField.text)
                    textDialog.close()
                }
            }
        }
    }

    // Used where the desktop has no file chooser of its own (see
    // DialogPrompts); the toolkit's texts come from its own translations.
    FileDialog {
        id: openDialog
        objectName: "openFileDialog"
        fileMode: FileDialog.OpenFile
        title: Strings.tr["import"].title
        // The view is put into its window only after it was created: without
        // this the dialog finds no window and never shows.
        parentWindow: dialogs.Window.window
        onAccepted: dialogs.answerWithFile(selectedFile, currentFolder)
        onRejected: dialogs.answerWithFile("", "")
        onVisibleChanged: {
            if (!visible)
                dialogs.finish()
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "saveFileDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: Strings.tr.common.save
        // The view is put into its window only after it was created: without
        // this the dialog finds no window and never shows.
        parentWindow: dialogs.Window.window
        onAccepted: dialogs.answerWithFile(selectedFile, currentFolder)
        onRejected: dialogs.answerWithFile("", "")
        onVisibleChanged: {
            if (!visible)
                dialogs.finish()
        }
    }

    // The share text of the current list, then the share link's QR code, with
    // Close, Copy, Copy Link and Save to File.
    RoundedDialog {
        id: exportDialog
        objectName: "exportDialog"
        title: Strings.tr["export"].title
        width: Math.min(560, parent ? parent.width - 48 : 560)
        onOpened: exportCopy.forceActiveFocus()
        onAboutToHide: {
            if (dialogs.exportState)
                dialogs.exportState.close()
        }
        onClosed: dialogs.exportState = null

        Connections {
            target: dialogs.exportState
            function onClosed() {
                exportDialog.close()
            }
        }

        // Scrolls when the window is too low for it, with its scroll bar
        // always shown then; otherwise as high as it needs.
        contentItem: Flickable {
            id: exportScroller
            objectName: "exportScroller"
            implicitHeight: Math.min(exportColumn.implicitHeight,
                                     Math.max(160, dialogs.height - 200))
            contentHeight: exportColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // In the dialog's padding beside the content, clear of the text.
            ScrollBar.vertical: ScrollBar {
                objectName: "exportScrollBar"
                parent: exportScroller.parent
                x: exportScroller.x + exportScroller.width + 4
                y: exportScroller.y
                height: exportScroller.height
                policy: exportScroller.contentHeight > exportScroller.height + 1
                        ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

        ColumnLayout {
            id: exportColumn
            objectName: "exportColumn"
            width: parent.width
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: Strings.tr["export"].description
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(shareText.implicitHeight, 160)
                TextArea {
                    id: shareText
                    objectName: "shareText"
                    text: dialogs.exportState ? dialogs.exportState.shareText : ""
                    readOnly: true
                    selectByMouse: true
                    Accessible.name: Strings.tr["export"].description
                    Material.accent: Theme.primary
                    padding: 8
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: 12
                    background: Rectangle {
                        radius: 4
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.outlineVariant
                    }
                }
            }
            // Below the text, which comes first into view: the share link as
            // a QR code; a link longer than 3927 characters gets no area at
            // all, one that no code holds a white square.
            QrCodeItem {
                objectName: "qrCode"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                implicitWidth: 240
                implicitHeight: 240
                visible: dialogs.exportState !== null && dialogs.exportState.showsQrArea
                text: visible ? dialogs.exportState.shareLink : ""
                margin: 10
            }
        }
        }

        footer: DialogButtons {
            TextButton {
                objectName: "closeButton"
                text: Strings.tr.common.close
                onClicked: exportDialog.close()
            }
            TextButton {
                id: exportCopy
                objectName: "copyButton"
                text: Strings.tr.common.copy
                onClicked: dialogs.exportState.copy()
            }
            TextButton {
                objectName: "copyLinkButton"
                text: Strings.tr.common.copyLink
                onClicked: dialogs.exportState.copyLink()
            }
            TextButton {
                objectName: "saveButton"
                text: Strings.tr.common.saveToFile
                onClicked: dialogs.exportState.saveToFile()
            }
        }
    }
}
