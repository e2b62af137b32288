import QtQuick
import QtQuick.Dialogs
import Rudozu

// The toolkit's file dialog for the open and save questions; its own texts
// come from the toolkit's translations.
FileDialog {
    id: dialog

    // A save dialog, else an open dialog.
    required property bool saving
    property Question question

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
    }

    fileMode: saving ? FileDialog.SaveFile : FileDialog.OpenFile
    title: qsTr("Load Timer List", "import.title")
    acceptLabel: saving ? qsTr("Save", "common.save") : ""
    onAccepted: dialog.question?.chooseFile(selectedFile, currentFolder)
    onRejected: dialog.question?.cancel()
    // The toolkit's dialog hides before it tells accepted or rejected: the
    // question is finished after that.
    onVisibleChanged: {
        if (!visible)
            Qt.callLater(dialog.finishQuestion)
    }

    function finishQuestion() {
        dialog.question?.finish()
    }
}
