import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Rudozu

// The share text of the current list, then the share link's QR code, with
// Close, Copy, Copy Link and Save to File, and above the buttons what the
// last of them told ("Copied to clipboard", why a save failed), in the
// dialog rather than in the main screen's snackbar under its shade. Closing
// the dialog closes its model; the model closing (a save that went through)
// closes the dialog.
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
        // What the window leaves beside the title, the buttons and the
        // message above them, keeping clear of the window's edges.
        implicitHeight: Math.min(exportColumn.implicitHeight,
                                 Math.max(160, (dialog.parent ? dialog.parent.height : 0)
                                          - 2 * Theme.spacingLarge - dialog.implicitHeaderHeight
                                          - dialog.implicitFooterHeight - dialog.topPadding
                                          - dialog.bottomPadding))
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

    // Close first, then the actions, which keep the dialog open; at the right
    // end, on the dialog's surface. Where one row is too wide for them (a
    // narrow window, longer texts), they go in two rows of two, or else one
    // a row, each as wide as its column: in the same order, so that Tab goes
    // as one reads.
    footer: Item {
        id: footerArea
        objectName: "exportActions"

        readonly property list<Item> buttons: [closeButton, copyButton, copyLinkButton, saveButton]
        readonly property real room: width - leftPadding - rightPadding
        readonly property real leftPadding: Theme.spacingLarge
        readonly property real rightPadding: Theme.spacingLarge

        // The width the buttons take in `columns` columns.
        function widthIn(columns) {
            let total = (columns - 1) * actions.columnSpacing
            for (let column = 0; column < columns; ++column) {
                let widest = 0
                for (let i = column; i < buttons.length; i += columns)
                    widest = Math.max(widest, buttons[i].implicitWidth)
                total += widest
            }
            return total
        }

        implicitWidth: widthIn(buttons.length) + leftPadding + rightPadding
        implicitHeight: (told.visible ? told.height + Theme.spacingSmall : 0)
            + actions.implicitHeight + Theme.spacingLarge

        // What the last action told, in line with the content; read out as
        // it changes.
        Row {
            id: told
            objectName: "exportMessage"
            readonly property string text: dialog.exportState ? dialog.exportState.message : ""
            readonly property bool failure: dialog.exportState !== null
                && dialog.exportState.messageIsFailure
            readonly property color colour: failure ? Theme.error : Theme.onSurface

            x: Theme.spacingExtraLarge
            width: parent.width - 2 * Theme.spacingExtraLarge
            visible: text.length > 0
            spacing: Theme.spacingSmall
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text

            MaterialIcon {
                objectName: "exportMessageIcon"
                text: told.failure ? Icons.errorOutline : Icons.check
                size: Theme.iconSmall
                color: told.failure ? Theme.error : Theme.primary
                height: toldText.lineCount > 1 ? toldText.implicitHeight / toldText.lineCount
                                               : toldText.implicitHeight
            }
            Label {
                id: toldText
                objectName: "exportMessageText"
                width: told.width - Theme.iconSmall - told.spacing
                text: told.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: told.colour
                font.pixelSize: Theme.fontBodyMedium
            }

            // Told again (Copy twice): it comes in anew.
            Connections {
                target: dialog.exportState
                function onMessageChanged() {
                    toldIn.restart()
                }
            }
            NumberAnimation {
                id: toldIn
                target: told
                property: "opacity"
                from: 0.2
                to: 1
                duration: ScreenRules.animations ? 200 : 0
            }
        }

        GridLayout {
            id: actions
            readonly property bool oneRow: columns === footerArea.buttons.length

            anchors.top: told.visible ? told.bottom : parent.top
            anchors.topMargin: told.visible ? Theme.spacingSmall : 0
            anchors.right: parent.right
            anchors.rightMargin: footerArea.rightPadding
            columns: footerArea.widthIn(4) <= footerArea.room ? 4
                   : footerArea.widthIn(2) <= footerArea.room ? 2 : 1
            columnSpacing: Theme.spacingSmall
            rowSpacing: 0

            TextButton {
                id: closeButton
                objectName: "closeButton"
                Layout.fillWidth: !actions.oneRow
                text: qsTr("Close", "common.close")
                onClicked: dialog.reject()
            }
            TextButton {
                id: copyButton
                objectName: "copyButton"
                Layout.fillWidth: !actions.oneRow
                text: qsTr("Copy", "common.copy")
                onClicked: dialog.exportState.copy()
            }
            TextButton {
                id: copyLinkButton
                objectName: "copyLinkButton"
                Layout.fillWidth: !actions.oneRow
                text: qsTr("Copy Link", "common.copyLink")
                onClicked: dialog.exportState.copyLink()
            }
            TextButton {
                id: saveButton
                objectName: "saveButton"
                Layout.fillWidth: !actions.oneRow
                text: qsTr("Save to File", "common.saveToFile")
                onClicked: dialog.exportState.saveToFile()
            }
        }
    }
}
