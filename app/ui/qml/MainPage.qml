import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Rudozu

// The main screen: the app bar with the list name, "Reset Timers" and "Add
// Timer"; the page with the timer rows, the only thing that scrolls; the
// large start/stop button floating at the bottom trailing corner; the
// drawer, a permanent column at the left when the window is wider than
// 720 px, otherwise sliding in from the menu button.
Item {
    id: screen

    required property MainController mainController
    // The drawer's content; `isPermanent` tells it which layout holds it.
    property Component drawerContent
    readonly property bool wide: ScreenRules.isWide(width)
    // The page that scrolls is the list of rows itself.
    readonly property TimerListPage page: page
    readonly property TimerListPage list: page
    // Made the first time they are needed; null before.
    readonly property QtObject picker: pickerHolder.object
    readonly property QtObject listNameDialog: listNameHolder.object
    readonly property Drawer drawer: drawerHost.drawer
    readonly property SnackbarHost snackbar: snackbar
    readonly property RowRemoval removal: removal
    // What the tutorial points at: the list's name with the totals line
    // under it, "Add Timer" and the start button.
    readonly property Item titleBlock: appBar.titleBlock
    readonly property Item addTimerButton: appBar.addTimerButton
    readonly property Item startButton: startButton

    function showListNameDialog() {
        const dialog = listNameHolder.get()
        dialog.initialText = screen.mainController.listName
        dialog.open()
    }

    // Opens the duration picker for a row; a running row opens nothing.
    function showPicker(row) {
        return pickerHolder.get().openFor(row)
    }

    function scrollToIndex(index) {
        page.scrollToIndex(index)
    }

    // Keeps the control with the keyboard's focus in view when it is on the
    // page: above the start button (where the snackbar may have lifted it),
    // clear of the page's edges.
    function revealFocus() {
        const item = screen.Window.activeFocusItem
        if (item && page.holds(page, item))
            page.reveal(item, page.bottomRoom)
    }

    // Adds a row at the end; its name takes the keyboard's focus, in view.
    function addTimer() {
        screen.mainController.addTimer()
        Qt.callLater(page.focusRow, page.count - 1)
    }

    // One message in the snackbar, with Undo when `undo` is a function. The
    // offer to bring back a list that left the history ends when the
    // snackbar goes; removed rows stay kept for Ctrl+Z.
    function showMessage(text, undo) {
        snackbar.showMessage(text, undo)
    }

    Binding {
        target: screen.Window.window
        // Without a title of the controller's the window keeps its own.
        when: screen.Window.window !== null && screen.mainController.windowTitle !== ""
        property: "title"
        value: ScreenRules.singleLine(screen.mainController.windowTitle)
    }

    Connections {
        target: screen.mainController
        function onScrollToIndexRequested(index) {
            screen.scrollToIndex(index)
        }
        function onMessage(text) {
            screen.showMessage(text, null)
        }
        function onListLeftHistory(text) {
            screen.showMessage(text, () => screen.mainController.bringBackLeftList())
        }
    }

    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() {
            Qt.callLater(screen.revealFocus)
        }
    }

    // Removal through the swipe, the Delete key and the rows' delete buttons;
    // the snackbar offers to put the row back while it shows.
    RowRemoval {
        id: removal
        state: screen.mainController
        onRemoved: (index, message) => {
            screen.showMessage(message, () => removal.undo())
            // A swipe or click removed the row with the focus in it: the page
            // takes the focus.
            Qt.callLater(() => {
                const focused = screen.Window.activeFocusItem
                if (!focused || !focused.visible || !page.holds(screen.Window.contentItem, focused))
                    screen.forceActiveFocus()
            })
        }
        onRestored: index => {
            const focused = screen.Window.activeFocusItem
            if (focused === snackbar.actionButton)
                page.focusRow(index)
            else if (!focused || !focused.visible)
                screen.forceActiveFocus()
        }
    }

    // Keyboard. Space starts or stops the chain when the focus is on no
    // control: a focused button, check box, name or time display takes Space
    // for itself (and the focus goes back to the page with Escape or a click
    // beside the controls). PageUp/PageDown and Ctrl+Home/Ctrl+End (Home/End
    // too) scroll the page. Ctrl+N adds a timer, Ctrl+Z puts the last removed
    // row back (again for the one before, and so on), Ctrl+E exports the
    // list, Ctrl+O imports one. An open dialog keeps them for itself.
    focus: true
    Component.onCompleted: screen.forceActiveFocus()

    Keys.onPressed: event => {
        const mods = event.modifiers & ~Qt.KeypadModifier
        switch (event.key) {
        case Qt.Key_Space:
            if (mods !== Qt.NoModifier)
                return
            screen.mainController.toggleChain()
            break
        case Qt.Key_PageUp:
            page.scrollBy(-page.height * 0.9)
            break
        case Qt.Key_PageDown:
            page.scrollBy(page.height * 0.9)
            break
        case Qt.Key_Home:
            page.scrollBy(-page.contentHeight)
            break
        case Qt.Key_End:
            page.scrollBy(page.contentHeight)
            break
        case Qt.Key_Escape:
            if (screen.activeFocus)
                return
            screen.forceActiveFocus()
            break
        default:
            return
        }
        event.accepted = true
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: removal.canUndo
        onActivated: removal.undo()
    }
    Shortcut {
        sequence: "Ctrl+N"
        enabled: screen.mainController.canAddTimer
        onActivated: screen.addTimer()
    }
    Shortcut {
        sequence: "Ctrl+E"
        onActivated: screen.mainController.handleExport()
    }
    Shortcut {
        sequence: "Ctrl+O"
        onActivated: screen.mainController.handleImport()
    }

    DrawerHost {
        id: drawerHost
        height: parent.height
        wide: screen.wide
        content: screen.drawerContent
        screen: screen
    }

    Item {
        id: mainArea
        anchors.left: drawerHost.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        MainAppBar {
            id: appBar
            width: parent.width
            mainController: screen.mainController
            wide: screen.wide
            pageScrolled: page.contentY > page.originY
            onMenuRequested: drawerHost.drawer.open()
            onListNameRequested: screen.showListNameDialog()
            onAddTimerRequested: screen.addTimer()
        }

        TimerListPage {
            id: page
            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            mainController: screen.mainController
            removal: removal
            bottomRoom: startButton.height + startButton.anchors.bottomMargin + Theme.spacingLarge
            onTimeDisplayTapped: row => screen.showPicker(row)
            onMovedByKey: Qt.callLater(screen.revealFocus)
            // A click beside the controls takes the keyboard's focus back to
            // the page, where Space runs the chain; a dialog that the click
            // opened keeps it.
            onBackgroundTapped: {
                const focused = screen.Window.activeFocusItem
                if (focused && page.holds(screen, focused))
                    screen.forceActiveFocus()
            }
        }

        StartButton {
            id: startButton
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: Theme.spacingLarge
            anchors.bottomMargin: Theme.spacingLarge
                + (snackbar.shown ? snackbar.height + Theme.spacingSmall : 0)
            running: screen.mainController.anyRunning
            onClicked: screen.mainController.toggleChain()
        }

        SnackbarHost {
            id: snackbar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingLarge
            onOfferDropped: screen.mainController.forgetLeftList()
        }
    }

    OnDemand {
        id: listNameHolder
        source: "NameDialog.qml"
        initialProperties: ({ objectName: "listNameDialog", kind: NameModel.ListName })
        onCreated: dialog => {
            dialog.title = Qt.binding(() => qsTr("Please name this list", "list.rename"))
            dialog.hint = Qt.binding(() => qsTr("Enter list name", "list.name"))
            dialog.currentName = Qt.binding(() => screen.mainController.listName)
            dialog.takenNames = Qt.binding(() => screen.mainController.historyNames)
            dialog.nameChosen.connect(name => screen.mainController.renameList(name))
        }
    }

    OnDemand {
        id: pickerHolder
        source: "DurationPickerDialog.qml"
    }
}
