import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A drawer in the theme's colours, lifted by a plain shadow while it is
// out. It lives in the window's overlay, outside the screen's items, so the
// style's colours are set again here.
Drawer {
    id: drawer

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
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
}
