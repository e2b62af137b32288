import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Rudozu

// The main screen's app bar: the menu button (while the drawer slides in),
// the list's name, which opens its rename dialog, with the totals line under
// it and, while the alerts cannot sound, why; the saving trouble sign,
// "Reset Timers" and "Add Timer".
ToolBar {
    id: appBar

    required property MainController mainController
    required property bool wide
    // The page under the bar has scrolled: a line parts them.
    required property bool pageScrolled
    // What the tutorial points at.
    readonly property Item titleBlock: titleBlock
    readonly property Item addTimerButton: addTimerButton

    signal menuRequested()
    signal listNameRequested()
    signal addTimerRequested()

    objectName: "appBar"
    // Taller by a line while the alerts cannot sound.
    height: alertTrouble.visible ? 82 : 64
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: appBar.wide ? Theme.spacingLarge : Theme.spacingExtraSmall
        anchors.rightMargin: Theme.spacingExtraSmall
        spacing: Theme.spacingExtraSmall

        IconButton {
            objectName: "menuButton"
            visible: !appBar.wide
            glyph: Icons.menu
            iconColor: Theme.onSurface
            toolTipText: qsTr("Menu", "common.menu")
            onClicked: appBar.menuRequested()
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
                Layout.topMargin: Theme.spacingSmallish
                contentItem: Label {
                    text: ScreenRules.singleLine(appBar.mainController.listName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.fontTitleLarge
                    color: Theme.onSurface
                }
                // A plain state layer: the style's ripple, as wide as
                // the title, costs the software renderer a disc image
                // of its whole diagonal (3 MB at 1280 px) from the
                // first frame on.
                background: Item {
                    StateLayer {
                        control: titleButton
                        // The focus ring shows the keyboard's focus.
                        focused: false
                        radius: Theme.radiusExtraSmall
                    }
                }
                Accessible.name: appBar.mainController.listName
                onClicked: appBar.listNameRequested()
                Keys.onReturnPressed: titleButton.clicked()
                Keys.onEnterPressed: titleButton.clicked()

                FocusRing {
                    objectName: "focusRing"
                    anchors.margins: 0
                    radius: Theme.radiusExtraSmall
                    shown: titleButton.visualFocus
                }
            }

            ChainTotalsLine {
                objectName: "totals"
                summary: appBar.mainController.summary
                Layout.fillWidth: true
                Layout.leftMargin: titleButton.leftPadding
                Layout.bottomMargin: alertTrouble.visible ? Theme.spacingHairline : Theme.spacingSmall
            }

            // Why the alerts cannot be heard, from the first that
            // fails until one plays. A stop on the Tab chain, so
            // that a screen reader reaches it.
            Item {
                id: alertTrouble
                objectName: "alertTrouble"
                readonly property string text: appBar.mainController.alertTrouble
                visible: text.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: titleButton.leftPadding
                Layout.bottomMargin: Theme.spacingSmallish
                implicitHeight: troubleRow.implicitHeight
                activeFocusOnTab: visible
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.focusable: true

                RowLayout {
                    id: troubleRow
                    anchors.fill: parent
                    spacing: Theme.spacingExtraSmall

                    MaterialIcon {
                        text: Icons.volumeOff
                        size: Theme.iconSmall
                        color: Theme.error
                    }

                    Label {
                        id: troubleText
                        objectName: "alertTroubleText"
                        text: alertTrouble.text
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontBodyMediumDense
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
            failing: appBar.mainController.savesFailing
        }

        IconButton {
            objectName: "resetAllButton"
            glyph: Icons.restartAlt
            iconColor: Theme.onSurface
            toolTipText: qsTr("Reset Timers", "timer.reset")
            onClicked: appBar.mainController.resetAllTimers()
        }

        IconButton {
            id: addTimerButton
            objectName: "addTimerButton"
            glyph: Icons.addAlarm
            iconColor: Theme.onSurface
            toolTipText: qsTr("Add Timer", "timer.add")
            enabled: appBar.mainController.canAddTimer
            onClicked: appBar.addTimerRequested()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
        visible: appBar.pageScrolled
    }
}
