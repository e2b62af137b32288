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
    readonly property alias page: list
    readonly property alias list: list
    // Made the first time they are needed; null before.
    readonly property QtObject picker: pickerHolder.object
    readonly property QtObject listNameDialog: listNameHolder.object
    readonly property alias drawer: drawer
    readonly property alias snackbar: snackbar
    readonly property alias removal: removal
    // The controls that the tutorial points at.
    readonly property alias titleButton: titleButton
    // The list's name with the totals line under it.
    readonly property alias titleBlock: titleBlock
    readonly property alias addTimerButton: addTimerButton
    readonly property alias startButton: startButton

    function showListNameDialog() {
        const dialog = listNameHolder.get()
        dialog.initialText = screen.mainController.listName
        dialog.open()
    }

    // Opens the duration picker for a row; a running row opens nothing.
    function showPicker(row) {
        return pickerHolder.get().openFor(row)
    }

    // Brings a row into view, its middle at the middle of the page as far as
    // the page allows.
    function scrollToIndex(index) {
        if (index < 0 || index >= list.count)
            return
        scrollAnimation.stop()
        const from = list.contentY
        // A row far out of sight has no entry yet: the list jumps there, as
        // an entry that the scrolling would make only at its end could not
        // be pointed at meanwhile.
        const near = list.entryAt(index) !== null
        const item = list.showEntry(index)
        if (!item)
            return
        const target = list.originY + ScreenRules.centredScrollY(item.y - list.originY,
                                                                 item.height, list.height,
                                                                 list.contentHeight)
        if (ScreenRules.animations && near) {
            list.contentY = from
            scrollAnimation.to = target
            scrollAnimation.start()
        } else {
            list.contentY = target
        }
    }

    // Keeps the control with the keyboard's focus in view when it is on the
    // page: above the start button, clear of the page's edges.
    function revealFocus() {
        const item = screen.Window.activeFocusItem
        if (!item || !list.holds(list, item))
            return
        const top = item.mapToItem(list.contentItem, 0, 0).y - 16
        const bottom = top + item.height + 32
        const visibleHeight = list.height - (startButton.height + 16)
        let target = list.contentY
        if (top < list.contentY)
            target = top
        else if (bottom > list.contentY + visibleHeight)
            target = Math.min(top, bottom - visibleHeight)
        target = list.clampY(target)
        if (target !== list.contentY) {
            scrollAnimation.stop()
            list.contentY = target
        }
    }

    // Adds a row at the end; its name takes the keyboard's focus, in view.
    function addTimer() {
        screen.mainController.addTimer()
        Qt.callLater(list.focusRow, list.count - 1, "timerName")
    }

    // One message in the snackbar, with Undo when `undo` is a function. The
    // offer to bring back a list that left the history ends when the
    // snackbar goes; removed rows stay kept for Ctrl+Z.
    function showMessage(text, undo) {
        snackbar.undo = undo
        snackbar.show(text, undo ? Strings.tr.common.undo : "")
    }

    function scrollBy(distance) {
        scrollAnimation.stop()
        list.contentY = list.clampY(list.contentY + distance)
    }

    onWideChanged: {
        if (wide)
            drawer.close()
    }

    Binding {
        target: screen.Window.window
        // While nothing runs the window keeps the title the program gave it.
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
                if (!focused || !focused.visible || !list.holds(screen.Window.contentItem, focused))
                    screen.forceActiveFocus()
            })
        }
        onRestored: index => {
            const focused = screen.Window.activeFocusItem
            if (focused === snackbar.actionButton)
                list.focusRow(index, "timerName")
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
            screen.scrollBy(-list.height * 0.9)
            break
        case Qt.Key_PageDown:
            screen.scrollBy(list.height * 0.9)
            break
        case Qt.Key_Home:
            screen.scrollBy(-list.contentHeight)
            break
        case Qt.Key_End:
            screen.scrollBy(list.contentHeight)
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

    Rectangle {
        id: drawerColumn
        objectName: "drawerColumn"
        visible: screen.wide
        width: ScreenRules.drawerWidth
        height: parent.height
        color: Theme.surface

        Loader {
            anchors.fill: parent
            active: screen.wide && screen.drawerContent !== null
            sourceComponent: screen.drawerContent
            property bool isPermanent: true
        }

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.outlineVariant
        }
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        edge: Qt.LeftEdge
        width: Math.min(ScreenRules.drawerWidth, screen.width - 56)
        height: screen.height
        interactive: !screen.wide
        Material.background: Theme.surface
        // Outside the screen's items: the colours are set again.
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.accent: Theme.primary
        Material.primary: Theme.primary
        Material.foreground: Theme.onSurface
        // The style's background lifts the drawer with a shader effect, which
        // the software renderer leaves out together with the background.
        background: Rectangle {
            color: Theme.surface

            Shadow {
                z: -1
                elevation: drawer.position > 0 ? 16 : 0
            }
        }
        // The drawer has begun to open once: its content is made and kept.
        property bool wanted: false
        onAboutToShow: wanted = true
        onOpened: {
            if (drawerLoader.item && drawerLoader.item.focusFirst)
                drawerLoader.item.focusFirst()
        }

        Loader {
            id: drawerLoader
            anchors.fill: parent
            // In the sliding drawer, made when it first starts to open.
            active: !screen.wide && screen.drawerContent !== null && drawer.wanted
            sourceComponent: screen.drawerContent
            property bool isPermanent: false
        }
    }

    Item {
        id: mainArea
        anchors.left: screen.wide ? drawerColumn.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        ToolBar {
            id: appBar
            objectName: "appBar"
            width: parent.width
            // Taller by a line while the alerts cannot sound.
            height: alertTrouble.visible ? 82 : 64
            Material.background: Theme.surface
            Material.foreground: Theme.onSurface
            Material.elevation: 0

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: screen.wide ? 16 : 4
                anchors.rightMargin: 4
                spacing: 4

                IconButton {
                    objectName: "menuButton"
                    visible: !screen.wide
                    glyph: Icons.menu
                    iconColor: Theme.onSurface
                    toolTipText: Strings.tr.common.menu
                    onClicked: drawer.open()
                }

                ColumnLayout {
                    id: titleBlock
                    objectName: "titleBlock"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    ToolButton {
                        id: titleButton
                        objectName: "titleButton"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.topMargin: 6
                        contentItem: Label {
                            text: ScreenRules.singleLine(screen.mainController.listName)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 22
                            color: Theme.onSurface
                        }
                        // A plain state layer: the style's ripple, as wide as
                        // the title, costs the software renderer a disc image
                        // of its whole diagonal (3 MB at 1280 px) from the
                        // first frame on.
                        background: Rectangle {
                            radius: 4
                            color: Theme.onSurface
                            opacity: titleButton.down ? 0.12 : (titleButton.hovered ? 0.08 : 0)
                        }
                        Accessible.name: screen.mainController.listName
                        onClicked: screen.showListNameDialog()
                        Keys.onReturnPressed: titleButton.clicked()
                        Keys.onEnterPressed: titleButton.clicked()

                        FocusRing {
                            objectName: "focusRing"
                            anchors.margins: 0
                            radius: 4
                            shown: titleButton.visualFocus
                        }
                    }

                    ChainTotalsLine {
                        objectName: "totals"
                        summary: screen.mainController.summary
                        Layout.fillWidth: true
                        Layout.leftMargin: titleButton.leftPadding
                        Layout.bottomMargin: alertTrouble.visible ? 2 : 8
                    }

                    // Why the alerts cannot be heard, from the first that
                    // fails until one plays. A stop on the Tab chain, so
                    // that a screen reader reaches it.
                    Item {
                        id: alertTrouble
                        objectName: "alertTrouble"
                        readonly property string text: screen.mainController.alertTrouble
                        visible: text.length > 0
                        Layout.fillWidth: true
                        Layout.leftMargin: titleButton.leftPadding
                        Layout.bottomMargin: 6
                        implicitHeight: troubleRow.implicitHeight
                        activeFocusOnTab: visible
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.focusable: true

                        RowLayout {
                            id: troubleRow
                            anchors.fill: parent
                            spacing: 4

                            MaterialIcon {
                                text: Icons.volumeOff
                                size: 16
                                color: Theme.error
                            }

                            Label {
                                id: troubleText
                                objectName: "alertTroubleText"
                                text: alertTrouble.text
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Theme.error
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                                Accessible.ignored: true
                            }
                        }

                        HoverHandler {
                            id: troubleHover
                        }
                        ToolTip.visible: troubleText.truncated
                            && (troubleHover.hovered || alertTrouble.activeFocus)
                        ToolTip.text: text

                        FocusRing {
                            shown: alertTrouble.activeFocus
                        }
                    }
                }

                SaveFailingIndicator {
                    failing: screen.mainController.savesFailing
                }

                IconButton {
                    objectName: "resetAllButton"
                    glyph: Icons.restartAlt
                    iconColor: Theme.onSurface
                    toolTipText: Strings.tr.timer.reset
                    onClicked: screen.mainController.resetAllTimers()
                }

                IconButton {
                    id: addTimerButton
                    objectName: "addTimerButton"
                    glyph: Icons.addAlarm
                    iconColor: Theme.onSurface
                    toolTipText: Strings.tr.timer.add
                    enabled: screen.mainController.canAddTimer
                    onClicked: screen.addTimer()
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.outlineVariant
                visible: list.contentY > list.originY
            }
        }

        RudozuList {
            id: list
            objectName: "page"
            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            mainController: screen.mainController
            removal: removal
            ScrollBar.vertical: ScrollBar {}
            onTimeDisplayTapped: row => screen.showPicker(row)
            onMovedByKey: Qt.callLater(screen.revealFocus)

            // Room below the last row so that the start button never covers
            // it, also while the snackbar lifts the button.
            footer: Item {
                objectName: "pageEnd"
                width: ListView.view ? ListView.view.width : 0
                height: startButton.height + startButton.anchors.bottomMargin + 16
            }

            // A click beside the controls takes the keyboard's focus back to
            // the page, where Space runs the chain; a dialog that the click
            // opened keeps it.
            TapHandler {
                onTapped: {
                    const focused = screen.Window.activeFocusItem
                    if (focused && list.holds(screen, focused))
                        screen.forceActiveFocus()
                }
            }

            NumberAnimation {
                id: scrollAnimation
                target: list
                property: "contentY"
                duration: ScreenRules.scrollDurationMs
                easing.type: Easing.InOutQuad
            }
        }

        AbstractButton {
            id: startButton
            objectName: "fab"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 16
            anchors.bottomMargin: 16 + (snackbar.shown ? snackbar.height + 8 : 0)
            width: 96
            height: 96
            focusPolicy: Qt.TabFocus
            // Says what a press does now.
            Accessible.name: screen.mainController.anyRunning ? Strings.tr.timer.stop
                                                         : Strings.tr.timer.start
            Keys.onReturnPressed: startButton.clicked()
            Keys.onEnterPressed: startButton.clicked()

            background: Item {
                Shadow {
                    radius: 28
                    elevation: startButton.pressed ? 8 : 6
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 28
                    color: Theme.primaryContainer

                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: Theme.onPrimaryContainer
                        opacity: startButton.pressed ? 0.12 : (startButton.hovered ? 0.08 : 0)
                    }
                }
            }
            contentItem: MaterialIcon {
                text: screen.mainController.anyRunning ? Icons.pause : Icons.playArrow
                size: ScreenRules.startIconSize
                color: Theme.onPrimaryContainer
            }
            onClicked: screen.mainController.toggleChain()

            // Outside the background, beside its shadow.
            FocusRing {
                objectName: "focusRing"
                gap: 4
                radius: 28 + 4
                border.color: Theme.onSurface
                shown: startButton.visualFocus
            }
        }

        Snackbar {
            id: snackbar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            // What the action takes back: a function, or null.
            property var undo: null
            onActionTriggered: {
                const undo = snackbar.undo
                snackbar.undo = null
                if (undo)
                    undo()
            }
            onDismissed: {
                if (snackbar.undo === null)
                    return
                snackbar.undo = null
                screen.mainController.forgetLeftList()
            }
        }
    }

    OnDemand {
        id: listNameHolder
        source: "NameDialog.qml"
        initialProperties: ({ objectName: "listNameDialog", kind: NameModel.ListName })
        onCreated: dialog => {
            dialog.title = Qt.binding(() => Strings.tr.list.rename)
            dialog.hint = Qt.binding(() => Strings.tr.list.name)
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
