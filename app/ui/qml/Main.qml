import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// The application root: colours of the current theme around the main screen.
Item {
    id: root

    required property QtObject app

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
        anchors.fill: parent
        mainState: root.app.mainState
    }

    PromptDialogs {
        anchors.fill: parent
        prompts: root.app.prompts
    }

    // The usual way to end a program from the keyboard.
    Shortcut {
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
