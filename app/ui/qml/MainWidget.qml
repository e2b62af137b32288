import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Rudozu

// The main screen: the app bar with the list name, "Reset Timers" and "Add
// Timer"; the page with the timer rows, the only thing that scrolls; the
// large start/stop button floating at the bottom trailing corner; the
// drawer, a permanent column at the left when the window is wider than
// 720 px, otherwise sliding in from the menu button.
Item {
    id: screen

    required property MainWidgetState mainState
    // The drawer's content; `isPermanent` tells it which layout holds it.
    property Component drawerContent
    readonly property bool wide: ScreenRules.isWide(width)
    readonly property alias page: page
    readonly property alias list: list
    readonly property alias picker: picker
    readonly property alias listNameDialog: listNameDialog
    readonly property alias drawer: drawer
    readonly property alias snackbar: snackbar
    // The controls that the tutorial points at.
    readonly property alias titleButton: titleButton
    readonly property alias addTimerButton: addTimerButton
    readonly property alias startButton: startButton

    function showListNameDialog() {
        listNameDialog.initialText = screen.mainState.listName
        listNameDialog.open()
    }

    // Brings a row into view, its middle at the middle of the page as far as
    // the page allows.
    function scrollToIndex(index) {
        list.forceLayout()
        const item = list.itemAt(index)
        if (!item)
            return
        const target = ScreenRules.centredScrollY(item.y, item.height, page.height,
                                                  page.contentHeight)
        scrollAnimation.stop()
        if (ScreenRules.animations) {
            scrollAnimation.to = target
            scrollAnimation.start()
        } else {
            page.contentY = target
        }
    }

    onWideChanged: {
        if (wide)
            drawer.close()
    }

    Binding {
        target: screen.Window.window
        // While nothing runs the window keeps the title the program gave it.
        when: screen.Window.window !== null && screen.mainState.windowTitle !== ""
        property: "title"
        value: ScreenRules.singleLine(screen.mainState.windowTitle)
    }

    Connections {
        target: screen.mainState
        function onScrollToIndexRequested(index) {
            screen.scrollToIndex(index)
        }
        function onMessage(text) {
            snackbar.show(text)
        }
    }

    // Keyboard: Space starts or stops the chain, Ctrl+N adds a timer, Ctrl+E
    // exports the list, Ctrl+O imports one. An open dialog keeps them for
    // itself.
    Shortcut {
        sequence: "Space"
        onActivated: screen.mainState.handleFabPress()
    }
    Shortcut {
        sequence: "Ctrl+N"
        enabled: screen.mainState.canAddTimer
        onActivated: screen.mainState.addTimer()
    }
    Shortcut {
        sequence: "Ctrl+E"
        onActivated: screen.mainState.handleExport()
    }
    Shortcut {
        sequence: "Ctrl+O"
        onActivated: screen.mainState.handleImport()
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
        onOpened: {
            if (drawerLoader.item && drawerLoader.item.focusFirst)
                drawerLoader.item.focusFirst()
        }

        Loader {
            id: drawerLoader
            anchors.fill: parent
            active: !screen.wide && screen.drawerContent !== null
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
            height: 64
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
                    onClicked: drawer.open()
                }

                ToolButton {
                    id: titleButton
                    objectName: "titleButton"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    contentItem: Label {
                        text: ScreenRules.singleLine(screen.mainState.listName)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 22
                        color: Theme.onSurface
                    }
                    Accessible.name: screen.mainState.listName
                    onClicked: screen.showListNameDialog()
                }

                IconButton {
                    objectName: "resetAllButton"
                    glyph: Icons.restartAlt
                    iconColor: Theme.onSurface
                    toolTipText: Strings.tr.timer.reset
                    onClicked: screen.mainState.resetAllTimers()
                }

                IconButton {
                    id: addTimerButton
                    objectName: "addTimerButton"
                    glyph: Icons.addAlarm
                    iconColor: Theme.onSurface
                    toolTipText: Strings.tr.timer.add
                    enabled: screen.mainState.canAddTimer
                    onClicked: screen.mainState.addTimer()
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.outlineVariant
                visible: page.contentY > 0
            }
        }

        Flickable {
            id: page
            objectName: "page"
            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: width
            // Room below the last row so that the start button never covers it.
            contentHeight: list.height + startButton.height + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            RudozuList {
                id: list
                objectName: "timerList"
                width: page.width
                mainState: screen.mainState
                flickable: page
                onTimeDisplayTapped: row => picker.openFor(row)
            }

            NumberAnimation {
                id: scrollAnimation
                target: page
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
            focusPolicy: Qt.NoFocus

            background: Rectangle {
                radius: 28
                color: Theme.primaryContainer
                layer.enabled: true
                layer.effect: ElevationEffect {
                    elevation: startButton.pressed ? 8 : 6
                }

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.onPrimaryContainer
                    opacity: startButton.pressed ? 0.12 : (startButton.hovered ? 0.08 : 0)
                }
            }
            contentItem: MaterialIcon {
                text: screen.mainState.anyRunning ? Icons.pause : Icons.playArrow
                size: ScreenRules.startIconSize
                color: Theme.onPrimaryContainer
            }
            onClicked: screen.mainState.handleFabPress()
        }

        Snackbar {
            id: snackbar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
        }
    }

    NameDialog {
        id: listNameDialog
        objectName: "listNameDialog"
        kind: NameDialogState.ListName
        title: Strings.tr.list.rename
        hint: Strings.tr.list.name
        currentName: screen.mainState.listName
        takenNames: screen.mainState.historyNames
        onNameChosen: name => screen.mainState.renameList(name)
    }

    DurationPickerDialog {
        id: picker
    }
}
