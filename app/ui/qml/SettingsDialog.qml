import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rudozu

// The settings: the Sound switch of the settings store (a change reaches the
// next completion at once; the dialog stays open), the privacy policy in the
// browser, the version and the copyright line. "Close", Escape or a click
// outside close it.
RoundedDialog {
    id: dialog

    property AppSettings settings

    objectName: "settingsDialog"
    title: Strings.tr.settings.title
    preferredWidth: 400
    onOpened: soundSwitch.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingLarge

            Label {
                Layout.fillWidth: true
                text: Strings.tr.settings.sound
                font.pixelSize: Theme.fontBodyLarge
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            SettingSwitch {
                id: soundSwitch
                objectName: "soundSwitch"
                checked: dialog.settings ? dialog.settings.soundEnabled : true
                Accessible.name: Strings.tr.settings.sound
                onToggled: {
                    if (dialog.settings)
                        dialog.settings.toggleSound()
                    // The store decides: show what it holds, not the click.
                    checked = Qt.binding(() => dialog.settings ? dialog.settings.soundEnabled
                                                                : true)
                }
            }
        }

        // Vibration: the desktop has none, so the row never shows here.
        RowLayout {
            Layout.fillWidth: true
            visible: SettingsModel.isVibrationSupported
            spacing: Theme.spacingLarge

            Label {
                Layout.fillWidth: true
                text: Strings.tr.settings.vibration
                font.pixelSize: Theme.fontBodyLarge
                color: Theme.onSurface
            }
            SettingSwitch {
                checked: dialog.settings ? dialog.settings.vibrationEnabled : false
                onToggled: {
                    if (dialog.settings)
                        dialog.settings.toggleVibration()
                }
            }
        }

        TextButton {
            id: privacyButton
            objectName: "privacyPolicyButton"
            Layout.topMargin: Theme.spacingExtraLarge
            Layout.leftMargin: -Theme.spacingMedium
            text: Strings.tr.settings.privacyPolicy
            Accessible.name: text
            contentItem: RowLayout {
                spacing: Theme.spacingSmallish
                Label {
                    text: privacyButton.text
                    font: privacyButton.font
                    color: Theme.primary
                }
                MaterialIcon {
                    text: Icons.openInNew
                    size: Theme.iconSmall
                    color: Theme.primary
                }
            }
            onClicked: SettingsModel.launchPrivacyPolicy(Strings.language)
        }

        Label {
            objectName: "versionLine"
            Layout.topMargin: Theme.spacingMedium
            Layout.fillWidth: true
            text: Strings.tr.settings.version + ": " + SettingsModel.versionText
            font.pixelSize: Theme.fontBodySmall
            color: Theme.onSurfaceVariant
        }
        Label {
            objectName: "copyrightLine"
            Layout.topMargin: Theme.spacingExtraSmall
            Layout.fillWidth: true
            text: "\u00a9 2026 Rudozu"
            font.pixelSize: Theme.fontBodySmall
            color: Theme.onSurfaceVariant
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "closeButton"
            text: Strings.tr.common.close
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
