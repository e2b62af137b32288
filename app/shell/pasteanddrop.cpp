/*
 * Turns paste keys and drops caught on the window into list imports. The event filter decides
 * which events to take; a paste or drop it takes brings the window forward, then goes through
 * importText or, for a local file, ListExchange::readImportFile. Both readers give a Result whose
 * value moves on to receiveList and whose error message goes to showMessage. Once the state or the
 * exchange has been destroyed, an import does nothing.
 */
#include "pasteanddrop.h"

#include "listexchange.h"
#include "maincontroller.h"
#include "pastedlist.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcPasteDrop, "rudozu.exchange.incoming", QtInfoMsg)

PasteAndDrop::PasteAndDrop(
    QQuickWindow &window, MainController &state, ListExchange &exchange, QObject *parent)
    : QObject(parent)
    , m_window(&window)
    , m_watched(&window)
    , m_state(&state)
    , m_exchange(&exchange)
{
    window.installEventFilter(this);
}

bool PasteAndDrop::modalOpen(const QQuickWindow &window)
{
    // The root view tells whether one of its popups takes the window's input.
    for (const QQuickItem *view : window.contentItem()->childItems()) {
        // An item without the property gives an invalid QVariant and is passed over. The first
        // child that has it decides, even when it says false.
        const QVariant open = view->property("modalOpen");
        if (open.isValid())
            return open.toBool();
    }
    return false;
}

void PasteAndDrop::bringToFront(QWindow &window)
{
    // showNormal() would also end a maximised or full-screen state, so only a minimised window
    // gets it.
    if (window.windowStates().testFlag(Qt::WindowMinimized))
        window.showNormal();
    else
        window.show();
    window.raise();
    window.requestActivate();
}

bool PasteAndDrop::mainScreenTakesKeys() const
{
    if (!m_window || modalOpen(*m_window))
        return false;
    // No focus item counts as the main screen. The class names also match types derived from them,
    // such as the TextField and TextArea of Qt Quick Controls.
    const QQuickItem *focus = m_window->activeFocusItem();
    return !focus || !(focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

bool PasteAndDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)
            && mainScreenTakesKeys()) {
            pasteClipboard();
            return true;
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves the two cases.
        auto *drag = static_cast<QDropEvent *>(event);
        const QMimeData *data = drag->mimeData();
        if (data && (data->hasUrls() || data->hasText()) && !modalOpen(*m_window)) {
            drag->acceptProposedAction();
            return true;
        }
        // True is returned for a refusal too: the event stops here, and no item inside the window
        // can accept the drag after all.
        drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && !modalOpen(*m_window)) {
            drop->acceptProposedAction();
            bringToFront(*m_window);
            importDropped(*drop->mimeData());
        }
        return true;
    }
    default:
        return false;
    }
}

void PasteAndDrop::pasteClipboard()
{
    if (m_window)
        bringToFront(*m_window);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    importText(data && data->hasText() ? data->text() : QString());
}

void PasteAndDrop::importDropped(const QMimeData &data)
{
    if (!m_state || !m_exchange)
        return;
    // URLs win over text when a drop carries both.
    if (!data.hasUrls()) {
        importText(data.text());
        return;
    }
    for (const QUrl &url : data.urls()) {
        if (!url.isLocalFile()) {
            importText(url.toString(QUrl::FullyEncoded));
            continue;
        }
        Result<nlohmann::ordered_json> read = ListExchange::readImportFile(url.toLocalFile());
        if (!read) {
            qCInfo(lcPasteDrop) << "dropped file refused:" << url.toLocalFile();
            m_state->showMessage(read.error().message);
            // One unreadable file does not end the drop: with three files and a bad second one,
            // the first and third still reach receiveList.
            continue;
        }
        m_exchange->receiveList(std::move(read).value());
    }
}

void PasteAndDrop::importText(const QString &text)
{
    if (!m_state || !m_exchange)
        return;
    Result<nlohmann::ordered_json> read = PastedList::read(text);
    if (!read) {
        m_state->showMessage(read.error().message);
        return;
    }
    m_exchange->receiveList(std::move(read).value());
}
