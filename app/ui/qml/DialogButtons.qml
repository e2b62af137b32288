import QtQuick
import QtQuick.Controls
import Rudozu

// A dialog's row of actions, as its footer: TextButtons at the right end,
// ordered by their roles (DialogButtonBox.buttonRole), on the dialog's own
// surface. A button with the accept role accepts the dialog, one with the
// reject role rejects it; standardButtons are drawn as TextButtons too.
DialogButtonBox {
    alignment: Qt.AlignRight
    spacing: Theme.spacingSmall
    leftPadding: Theme.spacingLarge
    rightPadding: Theme.spacingLarge
    topPadding: 0
    bottomPadding: Theme.spacingLarge
    delegate: TextButton {}
    background: null
}
