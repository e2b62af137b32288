import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Rudozu

// The share text of the current list, then the share link's QR code, with
// Close, Copy, Copy Link and Save to File. Closing the dialog closes its
// model; the model closing (a save that went through) closes the dialog.
RoundedDialog {
    id: dialog

    property Question question
    readonly property ExportModel exportState: question ? question.exportModel : null

    function ask(question) {
        dialog.question = question
        dialog.open()
    }

    objectName: "exportDialog"
    title: qsTr("Save This Timer List", "export.title")
    preferredWidth: 560
    onOpened: copyButton.forceActiveFocus()
    // The model closes with the dialog, not after its exit transition.
    onAboutToHide: dialog.question?.cancel()
    onClosed: dialog.question?.finish()

    Connections {
        target: dialog.exportState
        function onClosed() {
            dialog.close()
        }
    }

    // Scrolls when the window is too low for it, with its scroll bar
    // always shown then; otherwise as high as it needs.
    contentItem: Flickable {
        id: exportScroller
        objectName: "exportScroller"
        implicitHeight: Math.min(exportColumn.implicitHeight,
                                 Math.max(160, (dialog.parent ? dialog.parent.height : 0) - 200))
        contentHeight: exportColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // In the dialog's padding beside the content, clear of the text.
        ScrollBar.vertical: ScrollBar {
            objectName: "exportScrollBar"
            parent: exportScroller.parent
            x: exportScroller.x + exportScroller.width + Theme.spacingExtraSmall
            y: exportScroller.y
            height: exportScroller.height
            policy: exportScroller.contentHeight > exportScroller.height + 1
                    ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: exportColumn
            objectName: "exportColumn"
            width: parent.width
            spacing: Theme.spacingMedium

            Label {
                Layout.fillWidth: true
                text: qsTr("Copy this text or save it to a file", "export.description")
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(shareText.implicitHeight, 160)
                TextArea {
                    id: shareText
                    objectName: "shareText"
                    text: dialog.exportState ? dialog.exportState.shareText : ""
                    readOnly: true
                    selectByMouse: true
                    Accessible.name: qsTr("Copy this text or save it to a file", "export.description")
                    Material.accent: Theme.primary
                    padding: Theme.spacingSmall
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: Theme.fontBodySmall
                    background: Rectangle {
                        radius: Theme.radiusExtraSmall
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
                Layout.topMargin: Theme.spacingExtraSmall
                implicitWidth: 240
                implicitHeight: 240
                visible: dialog.exportState !== null && dialog.exportState.showsQrArea
                text: visible ? dialog.exportState.shareLink : ""
                margin: 10
            }
        }
    }

    // Close first, then the actions, which keep the dialog open: in this
    // layout the apply role follows the reject role.
    footer: DialogButtons {
        buttonLayout: DialogButtonBox.WinLayout

        TextButton {
            objectName: "closeButton"
            text: qsTr("Close", "common.close")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            id: copyButton
            objectName: "copyButton"
            DialogButtonBox.buttonRole: DialogButtonBox.ApplyRole
            text: qsTr("Copy", "common.copy")
            onClicked: dialog.exportState.copy()
        }
        TextButton {
            objectName: "copyLinkButton"
            DialogButtonBox.buttonRole: DialogButtonBox.ApplyRole
            text: qsTr("Copy Link", "common.copyLink")
            onClicked: dialog.exportState.copyLink()
        }
        TextButton {
            objectName: "saveButton"
            DialogButtonBox.buttonRole: DialogButtonBox.ApplyRole
            text: qsTr("Save to File", "common.saveToFile")
            onClicked: dialog.exportState.saveToFile()
        }
    }
}
