import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Rudozu

// The drawer's content: a header with the application's and the current
// list's names, one entry per list in the history (tap: restore it; close
// button: remove it after asking), a divider and the five list commands.
// Every entry and command first closes a drawer that is not permanent.
// Tab and the arrow keys move between the entries, Enter or Space runs one.
FocusScope {
    id: drawer

    property string currentListName
    property var historyNames: []
    // True in the wide layout: the drawer stands beside the screen and never
    // closes itself.
    property bool isPermanent: false

    signal closeRequested
    signal createNewList
    signal importList
    signal exportList
    signal openSettings
    signal showTutorial
    signal restoreList(int index)
    signal removeFromHistory(int index)

    readonly property alias header: header
    readonly property alias firstEntry: entries.firstEntry

    function focusFirst() {
        entries.firstEntry.forceActiveFocus(Qt.OtherFocusReason)
    }

    function handleTap(action) {
        if (!isPermanent)
            closeRequested()
        action()
    }

    // Moves the keyboard's focus to the previous or next entry of the drawer.
    function moveFocus(forward) {
        let item = drawer.Window.activeFocusItem
        for (let i = 0; i < 64 && item; ++i) {
            item = item.nextItemInFocusChain(forward)
            if (item && isInside(item))
                break
        }
        if (item && isInside(item))
            item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    function isInside(item) {
        for (let p = item; p; p = p.parent) {
            if (p === drawer)
                return true
        }
        return false
    }

    Keys.onDownPressed: moveFocus(true)
    Keys.onUpPressed: moveFocus(false)

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Flickable {
        anchors.fill: parent
        contentHeight: entries.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: entries
            width: parent.width
            spacing: 0

            readonly property Item firstEntry: history.count > 0 ? history.itemAt(0)
                                                                 : newListEntry

            Rectangle {
                id: header
                objectName: "drawerHeader"
                Layout.fillWidth: true
                implicitHeight: headerColumn.implicitHeight + 40
                color: Theme.secondary

                ColumnLayout {
                    id: headerColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: Theme.spacingLarge
                    anchors.bottomMargin: Theme.spacingMedium
                    spacing: Theme.spacingExtraSmall

                    Label {
                        Layout.fillWidth: true
                        text: Strings.tr.appName
                        font.pixelSize: Theme.fontTitleLargeDense
                        color: Theme.onPrimary
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "drawerListName"
                        Layout.fillWidth: true
                        text: ScreenRules.singleLine(drawer.currentListName)
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontBodyMedium
                        color: Theme.onPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            Repeater {
                id: history
                model: drawer.historyNames

                DrawerEntry {
                    id: historyEntry
                    required property string modelData
                    required property int index

                    objectName: "historyEntry"
                    glyph: Icons.description
                    text: ScreenRules.singleLine(modelData)
                    Accessible.name: modelData
                    rightPadding: Theme.spacingExtraSmall
                    onClicked: {
                        const index = historyEntry.index
                        drawer.handleTap(() => drawer.restoreList(index))
                    }

                    IconButton {
                        objectName: "historyRemoveButton"
                        Layout.alignment: Qt.AlignVCenter
                        glyph: Icons.close
                        // Reads `language` to follow a change of language.
                        toolTipText: Strings.language ? Strings.deleteNamed(historyEntry.text) : ""
                        focusPolicy: Qt.StrongFocus
                        // Asks first; the drawer stays open so that the entry is seen to go.
                        onClicked: drawer.removeFromHistory(historyEntry.index)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }

            Rectangle {
                objectName: "drawerDivider"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingSmall
                Layout.bottomMargin: Theme.spacingSmall
                implicitHeight: 1
                color: Theme.outlineVariant
            }

            DrawerEntry {
                id: newListEntry
                objectName: "newListCommand"
                glyph: Icons.noteAdd
                text: Strings.tr.list.new_
                onClicked: drawer.handleTap(() => drawer.createNewList())
            }
            DrawerEntry {
                objectName: "importCommand"
                glyph: Icons.fileOpen
                text: Strings.tr.common["import"]
                shortcutText: "Ctrl+O"
                onClicked: drawer.handleTap(() => drawer.importList())
            }
            DrawerEntry {
                objectName: "exportCommand"
                glyph: Icons.saveAlt
                text: Strings.tr.common["export"]
                shortcutText: "Ctrl+E"
                onClicked: drawer.handleTap(() => drawer.exportList())
            }
            DrawerEntry {
                objectName: "settingsCommand"
                glyph: Icons.settings
                text: Strings.tr.settings.title
                shortcutText: "Ctrl+,"
                onClicked: drawer.handleTap(() => drawer.openSettings())
            }
            DrawerEntry {
                objectName: "tutorialCommand"
                glyph: Icons.helpOutline
                text: Strings.tr.tutorial.show
                shortcutText: "F1"
                onClicked: drawer.handleTap(() => drawer.showTutorial())
            }
            Item {
                implicitHeight: Theme.spacingSmall
            }
        }
    }
}
