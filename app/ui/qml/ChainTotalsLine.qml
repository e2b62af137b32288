import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Rudozu

// The line under the list's name: what is left of the whole list, and when
// it ends while it runs ("+ waiting" while a step waits).
RowLayout {
    id: line

    required property ChainSummary summary

    spacing: Theme.spacingMedium

    Label {
        objectName: "totalText"
        text: line.summary.totalText
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontBodyMediumDense
        color: Theme.onSurfaceVariant
    }

    Label {
        objectName: "endText"
        text: line.summary.endText
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontBodyMediumDense
        color: Theme.onSurfaceVariant
        // A longer language takes a second line rather than cutting it off.
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
}
