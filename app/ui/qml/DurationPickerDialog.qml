import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
        spacing: 24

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

    footer: Item {
        implicitHeight: actions.implicitHeight + 16
        implicitWidth: actions.implicitWidth + 32

        RowLayout {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8

            TextButton {
                objectName: "cancelButton"
                text: Strings.tr.common.cancel
                onClicked: dialog.close()
            }
            TextButton {
                objectName: "setButton"
                text: Strings.tr.timer.setting.set
                onClicked: dialog.confirm()
            }
        }
    }

    RoundedDialog {
        id: zeroAlert
        objectName: "zeroAlert"
        width: Math.min(320, parent ? parent.width - 48 : 320)
        title: Strings.tr.timer.setting.error.title
        onOpened: okButton.forceActiveFocus(Qt.TabFocusReason)

        Label {
            width: zeroAlert.availableWidth
            text: Strings.tr.timer.setting.error.zeroSeconds
            color: Theme.onSurface
        }

        footer: Item {
            implicitHeight: okButton.implicitHeight + 16
            implicitWidth: okButton.implicitWidth + 32

            TextButton {
                id: okButton
                objectName: "okButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                text: Strings.tr.common.ok
                onClicked: zeroAlert.close()
            }
        }
    }
}
