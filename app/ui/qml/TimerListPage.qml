import QtQuick
import QtQuick.Controls
import Rudozu

// The main screen's page: the list of timer rows, the only thing on the
// screen that scrolls, with room below the last row for what floats over it.
RudozuList {
    id: page

    // Kept free below the last row, so that the start button never covers
    // it, nor the snackbar beside the button.
    required property real bottomRoom

    // A click beside the controls.
    signal backgroundTapped()

    // Brings a row into view, its middle at the middle of the page as far as
    // the page allows.
    function scrollToIndex(index) {
        if (index < 0 || index >= page.count)
            return
        scrollAnimation.stop()
        const from = page.contentY
        // A row far out of sight has no entry yet: the list jumps there, as
        // an entry that the scrolling would make only at its end could not
        // be pointed at meanwhile.
        const near = page.entryAt(index) !== null
        const item = page.showEntry(index)
        if (!item)
            return
        const target = page.originY + ScreenRules.centredScrollY(item.y - page.originY,
                                                                 item.height, page.height,
                                                                 page.contentHeight)
        if (ScreenRules.animations && near) {
            page.contentY = from
            scrollAnimation.to = target
            scrollAnimation.start()
        } else {
            page.contentY = target
        }
    }

    // Keeps `item`, a control on the page, in view and clear of its edges,
    // above the lowest `coveredBelow` pixels.
    function reveal(item, coveredBelow) {
        const top = item.mapToItem(page.contentItem, 0, 0).y - Theme.spacingLarge
        const bottom = top + item.height + 2 * Theme.spacingLarge
        const visibleHeight = page.height - coveredBelow
        let target = page.contentY
        if (top < page.contentY)
            target = top
        else if (bottom > page.contentY + visibleHeight)
            target = Math.min(top, bottom - visibleHeight)
        target = page.clampY(target)
        if (target !== page.contentY) {
            scrollAnimation.stop()
            page.contentY = target
        }
    }

    function scrollBy(distance) {
        scrollAnimation.stop()
        page.contentY = page.clampY(page.contentY + distance)
    }

    objectName: "page"
    ScrollBar.vertical: ScrollBar {}

    footer: Item {
        objectName: "pageEnd"
        width: ListView.view ? ListView.view.width : 0
        height: page.bottomRoom
    }

    TapHandler {
        onTapped: page.backgroundTapped()
    }

    NumberAnimation {
        id: scrollAnimation
        target: page
        property: "contentY"
        duration: ScreenRules.scrollDurationMs
        easing.type: Easing.InOutQuad
    }
}
