import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Dialogs
import Rudozu

// The toolkit's file dialog for the open and save questions; its own texts
// come from the toolkit's translations.
//
// Where the desktop has no file chooser the toolkit draws the dialog itself,
// as a popup in the window's overlay, and two things of it are mended once
// it shows: its surface, which the style draws through a shader effect that
// the software renderer leaves out (the window behind would show through
// it), gets this program's surface; its file-name field has the focus when
// it opens; and Enter in that field presses the accept button, as a click on
// it would. Saving over a file that is
// there is asked about first, as a desktop's chooser asks.
FileDialog {
    id: dialog

    // A save dialog, else an open dialog.
    required property bool saving
    property Question question
    // The window's popup layer, where the toolkit's own dialog shows.
    property Item overlay
    // The replace question shows: the file question waits for its answer.
    property bool replacing: false
    // The file it asks about, as a URL.
    property string fileToReplace

    function ask(question) {
        dialog.question = question
        const globs = question.extensions.map(e => "*." + e).join(" ")
        // The list files first, then every file.
        dialog.nameFilters = [qsTr("Timer lists", "import.fileFilter") + " (" + globs + ")",
                              qsTr("All files", "common.allFiles") + " (*)"]
        dialog.currentFolder = question.folder
        if (dialog.saving) {
            dialog.title = question.title
            dialog.selectedFile = question.suggestedFile
        }
        dialog.open()
        dialog.mendToolkitDialogs()
    }

    fileMode: saving ? FileDialog.SaveFile : FileDialog.OpenFile
    title: qsTr("Load Timer List", "import.title")
    acceptLabel: saving ? qsTr("Save", "common.save") : ""
    onAccepted: {
        // The toolkit's own dialog takes a file that is there without a
        // word.
        const existing = dialog.saving && dialog.question
            ? dialog.question.fileToReplace(selectedFile, currentFolder,
                                            dialog.question.extensions[0] ?? "").toString()
            : ""
        if (existing.length > 0) {
            dialog.replacing = true
            dialog.fileToReplace = existing
            const name = decodeURIComponent(existing.slice(existing.lastIndexOf("/") + 1))
            replaceQuestion.title = qsTr("Replace \"%1\"?", "dialog.replace.title").arg(name)
            replaceQuestion.open()
            return
        }
        dialog.question?.chooseFile(selectedFile, currentFolder)
    }
    onRejected: dialog.question?.cancel()
    // The toolkit's dialog hides before it tells accepted or rejected: the
    // question is finished after that, unless the replace question holds it.
    onVisibleChanged: {
        if (!visible)
            Qt.callLater(dialog.finishQuestion)
    }

    function finishQuestion() {
        if (!dialog.replacing)
            dialog.question?.finish()
    }

    // OK saves over the file; Cancel goes back to the file dialog, as it
    // was, for another name.
    ConfirmDialog {
        id: replaceQuestion
        objectName: "replaceFileDialog"
        parent: dialog.overlay
        content: qsTr("A file with this name already exists. Do you want to replace it?",
                      "dialog.replace.content")
        onAccepted: {
            dialog.replacing = false
            dialog.question?.chooseFile(dialog.selectedFile, dialog.currentFolder)
            dialog.finishQuestion()
        }
        onClosed: {
            if (!dialog.replacing)
                return
            dialog.replacing = false
            dialog.currentFolder = dialog.fileToReplace.slice(0, dialog.fileToReplace.lastIndexOf("/"))
            dialog.selectedFile = dialog.fileToReplace
            dialog.open()
            dialog.mendToolkitDialogs()
        }
    }

    // Mends each of the toolkit's file dialogs in the overlay that is not
    // mended yet (their popups stay there once shown). A toolkit's dialog
    // is known by its file list's object name.
    function mendToolkitDialogs() {
        if (!dialog.overlay)
            return
        const shown = dialog.overlay.children
        for (let i = 0; i < shown.length; ++i) {
            const popupItem = shown[i]
            const content = popupItem.contentItem
            if (!content || content.objectName !== "fileDialogListView")
                continue
            if (popupItem.background && popupItem.background.objectName === "fileDialogSurface")
                continue
            popupItem.background = surface.createObject(popupItem)
            const field = dialog.findItem(popupItem.footer,
                                          item => item.objectName === "fileNameTextField")
            const buttons = dialog.findItem(popupItem.footer,
                                            item => typeof item.standardButton === "function")
            if (field && buttons) {
                // The name typed is taken when the field finishes editing,
                // which comes after `accepted`: the button is pressed once
                // it has.
                field.accepted.connect(() => Qt.callLater(dialog.pressAccept, popupItem, buttons))
            }
            if (field) {
                // The name is where typing goes, as in a desktop's chooser.
                popupItem.visibleChanged.connect(() => {
                    if (popupItem.visible)
                        Qt.callLater(dialog.focusName, field)
                })
                if (popupItem.visible)
                    Qt.callLater(dialog.focusName, field)
            }
        }
    }

    // Focuses the file-name field with the name up to its extension
    // selected, so that typing replaces it and keeps ".txt".
    function focusName(field) {
        field.forceActiveFocus(Qt.PopupFocusReason)
        const dot = field.text.lastIndexOf(".")
        field.select(0, dot > 0 ? dot : field.text.length)
    }

    function pressAccept(popupItem, buttons) {
        const button = buttons.standardButton(Controls.Dialog.Open)
        if (popupItem.visible && button && button.visible && button.enabled)
            button.clicked()
    }

    // The first item under `item` (itself included) that `test` holds for.
    function findItem(item, test) {
        if (!item)
            return null
        if (test(item))
            return item
        const children = item.children
        for (let i = 0; i < children.length; ++i) {
            const found = dialog.findItem(children[i], test)
            if (found)
                return found
        }
        return null
    }

    // The surface of this program's dialogs, at the toolkit's own size.
    Component {
        id: surface

        Item {
            objectName: "fileDialogSurface"
            implicitWidth: 600
            implicitHeight: 400

            Shadow {
                radius: Theme.radiusExtraLarge
                elevation: 24
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusExtraLarge
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.outlineVariant
            }
        }
    }
}
