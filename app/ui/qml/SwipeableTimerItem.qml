import QtQuick
import Rudozu

// Lets an entry's card be swiped sideways, either way, to remove the row.
// Behind the card the uncovered side shows the error colour with the delete
// icon in the colour made for it (on-error), readable in both themes. Released beyond half the width it asks for the removal;
// either way the card slides back (a removed row leaves the list). The only
// row of the list, and a running row, do not move sideways at all.
Item {
    id: swipe

    property bool isRunning
    property int itemCount
    property real radius: Theme.radiusMedium
    property bool animated: ScreenRules.animations
    readonly property bool swipeable: ScreenRules.canSwipe(itemCount, isRunning)
    readonly property real offset: card.x
    default property alias content: card.data

    signal removeRequested()

    function release() {
        const removes = ScreenRules.swipeRemoves(card.x, swipe.width)
        if (swipe.animated)
            slideBack.restart()
        else
            card.x = 0
        if (removes)
            swipe.removeRequested()
    }

    implicitHeight: card.childrenRect.height
    onSwipeableChanged: {
        if (!swipeable) {
            slideBack.stop()
            card.x = 0
        }
    }

    Rectangle {
        objectName: "swipeBackground"
        anchors.fill: parent
        radius: swipe.radius
        visible: card.x !== 0
        color: Theme.error

        MaterialIcon {
            objectName: "swipeIcon"
            anchors.verticalCenter: parent.verticalCenter
            x: card.x > 0 ? 24 : parent.width - width - 24
            text: Icons.deleteIcon
            color: Theme.onError
        }
    }

    Item {
        id: card
        objectName: "swipeCard"
        width: swipe.width
        height: swipe.height

        DragHandler {
            id: swiper
            enabled: swipe.swipeable
            yAxis.enabled: false
            xAxis.minimum: -swipe.width
            xAxis.maximum: swipe.width
            onActiveChanged: {
                if (active)
                    slideBack.stop()
                else
                    swipe.release()
            }
        }
    }

    NumberAnimation {
        id: slideBack
        target: card
        property: "x"
        to: 0
        duration: 200
        easing.type: Easing.OutCubic
    }
}
