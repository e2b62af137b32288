import QtQuick
import QtQuick.Controls
import Rudozu

// Shows each question of the list flows in the dialog of its kind: the one
// place that knows which dialog answers which question. A dialog is made
// the first time its kind is asked, then kept; it shows the question with
// ask(question) and finishes it once it has closed.
Item {
    id: host

    required property DialogPrompts prompts

    // The dialog of each kind of question.
    readonly property var dialogs: ({
        [Question.Confirm]: confirmHolder,
        [Question.ImportSource]: sourceHolder,
        [Question.ImportText]: textHolder,
        [Question.OpenFile]: openHolder,
        [Question.SaveFile]: saveHolder,
        [Question.Export]: exportHolder
    })

    Connections {
        target: host.prompts
        function onAsked(question) {
            const holder = host.dialogs[question.kind]
            const dialog = holder ? holder.get() : null
            if (!dialog) {
                // A fault of the program, never a silent answer.
                console.warn("No dialog answers question kind", question.kind, "- dismissed")
                question.finish()
                return
            }
            dialog.ask(question)
        }
    }

    OnDemand {
        id: confirmHolder
        anchors.fill: parent
        source: "ConfirmDialog.qml"
    }
    OnDemand {
        id: sourceHolder
        anchors.fill: parent
        source: "ImportSourceDialog.qml"
    }
    OnDemand {
        id: textHolder
        anchors.fill: parent
        source: "ImportTextDialog.qml"
    }
    // Used where the desktop has no file chooser of its own (see
    // DialogPrompts). The view is put into its window only after it was
    // made: without a window handed over the dialog never shows.
    OnDemand {
        id: openHolder
        source: "FileQuestionDialog.qml"
        initialProperties: ({ objectName: "openFileDialog", saving: false,
                              parentWindow: host.Window.window, overlay: host.Overlay.overlay })
    }
    OnDemand {
        id: saveHolder
        source: "FileQuestionDialog.qml"
        initialProperties: ({ objectName: "saveFileDialog", saving: true,
                              parentWindow: host.Window.window, overlay: host.Overlay.overlay })
    }
    OnDemand {
        id: exportHolder
        anchors.fill: parent
        source: "ExportDialog.qml"
    }
}
