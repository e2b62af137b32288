import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// The application root: colours of the current theme around the main screen,
// its drawer, the dialogs behind it and the tutorial.
Item {
    id: root

    required property QtObject app

    readonly property alias mainWidget: mainWidget
    // Made the first time they are needed; null before.
    readonly property QtObject settingsDialog: settingsHolder.object
    readonly property QtObject tutorial: tutorialHolder.object
    // The user has chosen to close without the last change.
    property bool closeConfirmed: false
    // A modal popup (a dialog, the drawer over the screen) shows: the keys
    // and drops are its own, not the main screen's.
    readonly property bool modalOpen: modalPopups.open

    function openSettings() {
        settingsHolder.get().open()
    }
    // The tutorial waits while a modal popup (a question, the sliding
    // drawer) shows: it would take the keys from it.
    function startTutorial() {
        if (root.modalOpen)
            tutorialAfterPopup.enabled = true
        else
            tutorialHolder.get().start()
    }

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ModalPopups {
        id: modalPopups
        // The overlay of the window the root is in, once it is in one.
        overlay: root.Window.window ? root.Overlay.overlay : null
    }

    MainPage {
        id: mainWidget
        anchors.fill: parent
        mainController: root.app.mainController
        drawerContent: Component {
            AppDrawer {
                // The loader that holds the drawer tells which layout it is in.
                isPermanent: parent ? parent.isPermanent === true : false
                currentListName: root.app.mainController.listName
                historyNames: root.app.mainController.historyNames
                onCloseRequested: mainWidget.drawer.close()
                onCreateNewList: root.app.mainController.createNewList()
                onImportList: root.app.mainController.handleImport()
                onExportList: root.app.mainController.handleExport()
                onOpenSettings: root.openSettings()
                onShowTutorial: root.startTutorial()
                onRestoreList: index => root.app.mainController.restoreTimerList(index)
                onRemoveFromHistory: index => root.app.mainController.removeFromHistory(index)
            }
        }
    }

    OnDemand {
        id: tutorialHolder
        anchors.fill: parent
        z: 10
        source: "TutorialOverlay.qml"
        initialProperties: ({ objectName: "tutorial", screen: mainWidget })
        onCreated: overlay => {
            overlay.anchors.fill = tutorialHolder
            overlay.seen.connect(root.app.tutorial.markShown)
        }
    }

    // The list flows' questions, each in its dialog.
    QuestionHost {
        anchors.fill: parent
        prompts: root.app.prompts
    }

    OnDemand {
        id: settingsHolder
        source: "SettingsDialog.qml"
        initialProperties: ({ settings: root.app.settings })
    }

    // The first run shows the tutorial once the saved list is on screen. A
    // message about the stored lists (they could not be read) goes first:
    // the tutorial's shade would cover it.
    Connections {
        target: root.app.mainController
        function onTutorialRequested() {
            if (mainWidget.snackbar.shown)
                tutorialAfterMessage.enabled = true
            else
                root.startTutorial()
        }
    }
    Connections {
        id: tutorialAfterPopup
        target: modalPopups
        enabled: false
        function onOpenChanged() {
            if (modalPopups.open)
                return
            tutorialAfterPopup.enabled = false
            // Once the popup has given the focus back to what had it.
            Qt.callLater(root.startTutorial)
        }
    }
    Connections {
        id: tutorialAfterMessage
        target: mainWidget.snackbar
        enabled: false
        function onShownChanged() {
            if (mainWidget.snackbar.shown)
                return
            tutorialAfterMessage.enabled = false
            root.startTutorial()
        }
    }

    // Keyboard: Ctrl+, the settings, F1 the tutorial. An open dialog keeps
    // them for itself.
    Shortcut {
        sequence: "Ctrl+,"
        onActivated: root.openSettings()
    }
    Shortcut {
        sequence: StandardKey.HelpContents
        onActivated: root.startTutorial()
    }

    // The usual way to end a program from the keyboard on Linux desktops; it
    // closes the window as the window manager does. Windows has no standard
    // key for it (Alt+F4 closes the window there): named, not looked up.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: root.Window.window?.close()
    }

    // A close while the last change is not on disk asks first; "Close
    // anyway" closes for good.
    Connections {
        target: root.Window.window
        function onClosing(close) {
            if (root.closeConfirmed || root.app.mainController.saveBeforeClose())
                return
            close.accepted = false
            closeHolder.get().open()
        }
    }
    OnDemand {
        id: closeHolder
        source: "CloseQuestion.qml"
        initialProperties: ({})
        onCreated: question => question.closeConfirmed.connect(() => {
            root.closeConfirmed = true
            root.Window.window.close()
        })
    }
}
