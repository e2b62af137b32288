import QtQuick
import QtQuick.Controls
import Rudozu

// A row's name line: the next marker when the row carries it, then the name,
// wrapping when long. A click, or Space or Enter while it has the keyboard's
// focus, opens the timer-name dialog.
Item {
    id: nameLine

    property string name
    property bool showMarker

    // The dialog handed back a new name.
    signal renamed(string name)

    // The dialog's file is loaded with the first rename, not with the rows.
    function showNameDialog() {
        const component = Qt.createComponent(Qt.resolvedUrl("NameDialog.qml"))
        const dialog = component.status === Component.Ready
            ? component.createObject(nameLine, {
                objectName: "timerNameDialog",
                kind: NameModel.TimerName,
                title: Strings.tr.timer.name.title,
                hint: Strings.tr.timer.name.hint,
                initialText: nameLine.name
            }) : null
        if (!dialog) {
            console.warn("cannot make the timer-name dialog:", component.errorString())
            return
        }
        dialog.nameChosen.connect(name => nameLine.renamed(name))
        dialog.closed.connect(() => dialog.destroy())
        dialog.open()
    }

    implicitHeight: label.implicitHeight
    implicitWidth: label.implicitWidth + label.x
    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (event.modifiers === Qt.NoModifier && (event.key === Qt.Key_Space
                || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            nameLine.showNameDialog()
        }
    }

    FocusRing {
        objectName: "focusRing"
        anchors.leftMargin: -Theme.spacingExtraSmall
        anchors.rightMargin: -Theme.spacingExtraSmall
        radius: Theme.radiusExtraSmall
        shown: nameLine.activeFocus
    }

    Rectangle {
        id: marker
        objectName: "nextMarker"
        visible: nameLine.showMarker
        width: 4
        height: label.height
        radius: Theme.radiusHairline
        color: Theme.tertiary
    }

    Label {
        id: label
        objectName: "nameLabel"
        x: nameLine.showMarker ? marker.width + Theme.spacingSmall : 0
        width: nameLine.width - x
        text: nameLine.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Theme.fontTitleMedium
        font.weight: Font.Medium
        color: Theme.onSurface
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: nameLine.showNameDialog()
    }

    Accessible.role: Accessible.Button
    Accessible.name: nameLine.name
    Accessible.onPressAction: nameLine.showNameDialog()

}
