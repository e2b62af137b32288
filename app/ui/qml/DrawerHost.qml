import QtQuick
import QtQuick.Controls
import Rudozu

// Where the main screen's drawer content lives: a permanent column at the
// left while the screen is wide (the host is then as wide as the column),
// otherwise a drawer sliding in over the screen, made when it first starts
// to open and kept from then on. The content learns which of the two holds
// it from `isPermanent`.
Item {
    id: host

    required property bool wide
    // The drawer's content; null for none.
    required property Component content
    // The screen that the sliding drawer covers.
    required property Item screen
    readonly property alias drawer: drawer

    width: wide ? ScreenRules.drawerWidth : 0

    onWideChanged: {
        if (wide)
            drawer.close()
    }

    Rectangle {
        objectName: "drawerColumn"
        visible: host.wide
        width: ScreenRules.drawerWidth
        height: parent.height
        color: Theme.surface

        Loader {
            anchors.fill: parent
            active: host.wide && host.content !== null
            sourceComponent: host.content
            property bool isPermanent: true
        }

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.outlineVariant
        }
    }

    ThemedDrawer {
        id: drawer
        objectName: "drawer"
        // Placed and sized on the whole screen, as if declared there.
        parent: host.screen
        edge: Qt.LeftEdge
        width: Math.min(ScreenRules.drawerWidth, host.screen.width - 56)
        height: host.screen.height
        interactive: !host.wide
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
            active: !host.wide && host.content !== null && drawer.wanted
            sourceComponent: host.content
            property bool isPermanent: false
        }
    }
}
