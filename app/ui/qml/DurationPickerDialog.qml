import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rudozu

// The duration picker: a minute wheel and a second wheel, "Cancel" and
// "Set". Zero is refused with an alert over the picker, which stays open.
// The minute wheel has the keyboard's focus first; Enter on a wheel is "Set",
// Escape is "Cancel"; the alert closes with Enter or Escape.
RoundedDialog {
    id: dialog

    readonly property DurationModel picker: picker
    readonly property alias zeroAlert: zeroAlert
    // Whether turning a wheel is the user's doing (not the picker's own setup).
    property bool following: false

    // Opens the picker for a row; a running row opens nothing.
    function openFor(row) {
        dialog.following = false
        if (!picker.open(row))
            return false
        minuteWheel.currentIndex = picker.minuteIndex
        secondWheel.currentIndex = picker.secondIndex
        dialog.following = true
        dialog.open()
        return true
    }

    function confirm() {
        if (picker.confirm() === DurationModel.ZeroDuration)
            zeroAlert.open()
        else
            dialog.close()
    }

    objectName: "durationPicker"
    title: Strings.tr.timer.setting.title

    onOpened: minuteWheel.forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        dialog.following = false
        zeroAlert.close()
        picker.close()
    }

    DurationModel {
        id: picker
    }

    contentItem: RowLayout {
        spacing: Theme.spacingExtraLarge

        Keys.onReturnPressed: dialog.confirm()
        Keys.onEnterPressed: dialog.confirm()

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: Strings.tr.timer.setting.minutes
                color: Theme.onSurfaceVariant
            }
            NumberWheel {
                id: minuteWheel
                objectName: "minuteWheel"
                model: picker.minuteValues
                Accessible.name: Strings.tr.timer.setting.minutes
                onCurrentIndexChanged: {
                    if (dialog.following)
                        picker.selectMinuteIndex(currentIndex)
                }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: Strings.tr.timer.setting.seconds
                color: Theme.onSurfaceVariant
            }
            NumberWheel {
                id: secondWheel
                objectName: "secondWheel"
                model: picker.secondValues
                Accessible.name: Strings.tr.timer.setting.seconds
                onCurrentIndexChanged: {
                    if (dialog.following)
                        picker.selectSecondIndex(currentIndex)
                }
            }
        }
    }

    // "Set" applies, after "Cancel": the picker closes itself once the
    // duration is taken, and stays open over the alert for zero.
    footer: DialogButtons {
        buttonLayout: DialogButtonBox.WinLayout

        TextButton {
            objectName: "cancelButton"
            text: Strings.tr.common.cancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            objectName: "setButton"
            text: Strings.tr.timer.setting.set
            DialogButtonBox.buttonRole: DialogButtonBox.ApplyRole
        }
    }
    onApplied: dialog.confirm()

    RoundedDialog {
        id: zeroAlert
        objectName: "zeroAlert"
        preferredWidth: 320
        title: Strings.tr.timer.setting.error.title
        onOpened: okButton.forceActiveFocus(Qt.TabFocusReason)

        Label {
            width: zeroAlert.availableWidth
            text: Strings.tr.timer.setting.error.zeroSeconds
            color: Theme.onSurface
        }

        footer: DialogButtons {
            TextButton {
                id: okButton
                objectName: "okButton"
                text: Strings.tr.common.ok
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }
}
