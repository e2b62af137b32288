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
    readonly property alias settingsDialog: settingsDialog
    readonly property alias tutorial: tutorial

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    MainWidget {
        id: mainWidget
        anchors.fill: parent
        mainState: root.app.mainState
        drawerContent: Component {
            AppDrawer {
                // The loader that holds the drawer tells which layout it is in.
                isPermanent: parent ? parent.isPermanent === true : false
                currentListName: root.app.mainState.listName
                historyNames: root.app.mainState.historyNames
                onCloseRequested: mainWidget.drawer.close()
                onCreateNewList: root.app.mainState.createNewList()
                onImportList: root.app.mainState.handleImport()
                onExportList: root.app.mainState.handleExport()
                onOpenSettings: settingsDialog.open()
                onShowTutorial: tutorial.start()
                onRestoreList: index => root.app.mainState.restoreTimerList(index)
                onRemoveFromHistory: index => root.app.mainState.removeFromHistory(index)
            }
        }
    }

    TutorialOverlay {
        id: tutorial
        objectName: "tutorial"
        anchors.fill: parent
        z: 10
        screen: mainWidget
        onSeen: root.app.tutorial.markShown()
    }

    PromptDialogs {
        anchors.fill: parent
        prompts: root.app.prompts
    }

    SettingsDialog {
        id: settingsDialog
        settings: root.app.settings
    }

    // The first run shows the tutorial once the saved list is on screen.
    Connections {
        target: root.app.mainState
        function onTutorialRequested() {
            tutorial.start()
        }
    }

    // Keyboard: Ctrl+, the settings, F1 the tutorial. An open dialog keeps
    // them for itself.
    Shortcut {
        sequence: "Ctrl+,"
        onActivated: settingsDialog.open()
    }
    Shortcut {
        sequence: StandardKey.HelpContents
        onActivated: tutorial.start()
    }

    // The usual way to end a program from the keyboard.
    Shortcut {
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
