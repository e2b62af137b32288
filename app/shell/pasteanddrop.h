#pragma once

#include <QObject>
#include <QPointer>

class ListExchange;
class MainController;
class QMimeData;
class QQuickWindow;
class QWindow;

// Lists that come in by the clipboard or a drop onto the window: Ctrl+V on
// the main screen with a share link or a share text on the clipboard, or a
// dropped export file, share link or share text. Each is imported as an
// incoming link is (the duplicate prompt included); what is not a list says
// "Cannot read text" (text) or "Cannot open file" (a file).
//
// Ctrl+V is left alone while a dialog is open or a text field has the keys,
// so that pasting into a field still works; drops are refused while a dialog
// is open. The root view tells whether one is (its `modalOpen` property).
//
// The window comes to the front before an import, as far as the window
// system lets a program raise itself, so that the question an import may ask
// is not hidden behind the window the drop came from.
class PasteAndDrop : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasteAndDrop)

public:
    // Imports through `exchange`; what cannot be read is told on `state`.
    PasteAndDrop(QQuickWindow &window, MainController &state, ListExchange &exchange,
        QObject *parent = nullptr);

    // Imports the list in the clipboard's text.
    void pasteClipboard();
    // Imports what a drop carries: each file or link in order, else its text.
    void importDropped(const QMimeData &data);

    // Whether a modal popup (a dialog) is open in `window`, as its root view
    // says with its `modalOpen` property; none without such a view.
    [[nodiscard]] static bool modalOpen(const QQuickWindow &window);
    // Shows `window` (minimised or not), raises it and asks for the keys.
    static void bringToFront(QWindow &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void importText(const QString &text);
    [[nodiscard]] bool mainScreenTakesKeys() const;

    QPointer<QQuickWindow> m_window;
    // The watched window as a plain object: the filter still sees its last
    // events while ~QWindow runs, when it is no longer a QQuickWindow and
    // reading m_window would cast it to one.
    const QObject *const m_watched;
    QPointer<MainController> m_state;
    QPointer<ListExchange> m_exchange;
};
