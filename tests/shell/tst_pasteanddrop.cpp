/*
 * Sends real key and drag events to a shown window, then checks the list name, the row count and
 * the messages that follow. For each test init() builds the screen, the list flows and a
 * PasteAndDrop around one MainController, and cleanup() takes them down in reverse. The tests act
 * through pasteKey() and drop() and let settle() run the event loop before they compare. A slot
 * whose name ends in _data feeds its rows to the slot of the same name without that ending.
 */
#include "fakeprompts.h"
#include "linksource.h"
#include "listexchange.h"
#include "listflows.h"
#include "listtesting.h"
#include "pasteanddrop.h"
#include "preferencesstore.h"
#include "recordingclipboard.h"
#include "screenharness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;
using namespace listtesting;

namespace {

// The name differs from "Rudozu", the one on screen at the start, so importing this list needs no
// answer from m_prompts. The two timers differ in name, so a test can check their order.
const char *const newList
    = R"({"listName":"Pasted","timers":[{"duration":60,"step":false,"name":"One"},)"
      R"({"duration":120,"step":true,"name":"Two"}]})";

QString shareLink(const QString &text)
{
    return ListExchange::shareLink(text);
}

} // namespace

// Ctrl+V and drops on the real main screen, through the window's own event
// delivery: what they import, and what they leave alone.
class TestPasteAndDrop : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PreferencesStore> m_store;
    FakePrompts m_prompts;
    RecordingClipboard m_clipboard;
    LinkSource m_links;
    std::unique_ptr<ScreenHarness> ui;
    std::unique_ptr<ListFlows> m_lists;
    std::unique_ptr<PasteAndDrop> m_paste;
    // Stands for the application's root view, which tells whether a modal
    // popup shows: the main screen alone does not.
    std::unique_ptr<QQuickItem> m_view;
    // Made last in init(), so a count of 1 means one message since the test itself began.
    std::unique_ptr<QSignalSpy> m_messages;

    MainController &state() { return ui->state; }

    // Goes to the window and not to a chosen item, so the focus decides who gets the key, as it
    // does for a user.
    void pasteKey() { QTest::keyClick(ui->window.get(), Qt::Key_V, Qt::ControlModifier); }

    // Runs what the import queued: the rows take their entries after the
    // next frame.
    void settle()
    {
        // Five rounds of at least 20 ms each, since what one round runs may queue work for the
        // next.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    // Plays a whole drop at a fixed point: enter, drop, then the queued import. sendEvent()
    // delivers at once and does not take the event over, so both events, and the caller's `data`,
    // can live on the stack.
    void drop(QMimeData *data)
    {
        const QPoint at(200, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window.get(), &enter);
        // A real drag drops only on a target that took the enter event, so this has to hold before
        // the drop is sent.
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window.get(), &dropped);
        QVERIFY(dropped.isAccepted());
        settle();
    }

    // Returns the full path, or an empty string if the file cannot be opened. The QFile closes as
    // it goes out of scope, so the content is on disk before the caller uses the path.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return file.fileName();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts on a preferences file of its own.
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<PreferencesStore>(m_dir->filePath(u"prefs.ini"_s));
        // The screen comes before everything that is handed its window, engine or state.
        ui = std::make_unique<ScreenHarness>();
        QVERIFY(ui->show(800, 600));
        m_lists = std::make_unique<ListFlows>(state(), *m_store, m_prompts, m_clipboard, m_links);
        settle();
        // Needed only to create the item. The item outlives the component and belongs to m_view.
        QQmlComponent view(&ui->engine);
        view.setData(R"(import QtQuick
import QtQuick.Controls
import Rudozu
Item {
    id: view
    readonly property bool modalOpen: popups.open
    ModalPopups {
        id: popups
        overlay: view.Window.window ? view.Overlay.overlay : null
    }
})",
            QUrl());
        m_view.reset(qobject_cast<QQuickItem *>(view.create()));
        QVERIFY2(m_view, qPrintable(view.errorString()));
        // Sets the visual parent only, not the owner. Until this call the item has no window, so
        // the overlay binding gives null; with the window it is worked out again.
        m_view->setParentItem(ui->window->contentItem());
        m_paste = std::make_unique<PasteAndDrop>(*ui->window, state(), m_lists->exchange);
        m_messages = std::make_unique<QSignalSpy>(&state(), &MainController::message);
        // The test object, and m_prompts with it, serves every test, so questions from earlier
        // ones have to go.
        m_prompts.asked.clear();
    }

    void cleanup()
    {
        // Reverse order of init(): the spy and PasteAndDrop go before the state they were given,
        // and m_view before the engine and window in `ui`.
        m_messages.reset();
        m_paste.reset();
        m_view.reset();
        m_lists.reset();
        ui.reset();
        m_store.reset();
        // The clipboard belongs to the application, not to one test, so text left here would reach
        // the next.
        QGuiApplication::clipboard()->clear();
    }

    void pasteImports_data()
    {
        // A row that must fail expects "Rudozu", the name the screen starts with.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("message");
        const QString text = shareText(newList);
        QTest::newRow("share link") << shareLink(text) << u"Pasted"_s << u"Timer list loaded"_s;
        QTest::newRow("share text") << text << u"Pasted"_s << u"Timer list loaded"_s;
        // White space around a link must not matter: two spaces before it and a line end after it
        // still import.
        QTest::newRow("copied line with its end")
            << (u"  "_s + shareLink(text) + u"\n"_s) << u"Pasted"_s << u"Timer list loaded"_s;
        QTest::newRow("a word") << u"hello"_s << u"Rudozu"_s << u"Cannot read text"_s;
        QTest::newRow("nothing") << QString() << u"Rudozu"_s << u"Cannot read text"_s;
        QTest::newRow("link without data")
            << u"https://rudozu.example/rudozu?list=1"_s << u"Rudozu"_s << u"Cannot read text"_s;
        // The same JSON that a dropped file may hold (see dropImports) is refused as pasted text.
        QTest::newRow("plain JSON")
            << QString::fromUtf8(newList) << u"Rudozu"_s << u"Cannot read text"_s;
    }

    void pasteImports()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, listName);
        QFETCH(QString, message);
        // Taken before the paste, so the refusal rows can show that no row came or went.
        const int rowsBefore = state().rowCount();
        QGuiApplication::clipboard()->setText(clipboard);
        pasteKey();
        settle();
        QCOMPARE(state().listName(), listName);
        // Exactly one message, whether the import worked or not.
        QCOMPARE(m_messages->size(), 1);
        QCOMPARE(m_messages->at(0).at(0).toString(), message);
        if (listName == u"Pasted") {
            QCOMPARE(state().rowCount(), 2);
            // Index 1 is the second timer of newList, so this also proves that the order was kept.
            QCOMPARE(state().chain().rowAt(1)->timerName(), u"Two"_s);
        } else {
            QCOMPARE(state().rowCount(), rowsBefore);
        }
    }

    // A list of the name on screen asks first, as an incoming link does.
    void pasteOfTheSameNameAsks()
    {
        QGuiApplication::clipboard()->setText(
            shareText(R"({"listName":"Rudozu","timers":[{"duration":5,"step":false,"name":"A"},)"
                      R"({"duration":5,"step":false,"name":"B"}]})"));
        // Queued before the key press, because the question is asked and answered while settle()
        // runs.
        m_prompts.confirmAnswers.push_back(false);
        const int rowsBefore = state().rowCount();
        pasteKey();
        settle();
        QCOMPARE(m_prompts.asked.size(), 1);
        QVERIFY(m_prompts.asked.at(0).startsWith(u"confirm: "_s));
        QCOMPARE(state().rowCount(), rowsBefore);
        // An import the user turned down is no error, so it ends without a message.
        QVERIFY(m_messages->isEmpty());
    }

    // With a dialog open Ctrl+V belongs to its text field.
    void pasteInADialogStaysThere()
    {
        QGuiApplication::clipboard()->setText(shareLink(shareText(newList)));
        // False first, so that the true below can only come from the dialog opened in between.
        QVERIFY(!PasteAndDrop::modalOpen(*ui->window));
        ui->click(ui->item(u"titleButton"_s));
        QObject *dialog = ui->popup("listNameDialog");
        // Waits until the dialog is fully open, so that the key press finds its text field ready.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(PasteAndDrop::modalOpen(*ui->window));
        pasteKey();
        settle();
        QCOMPARE(state().listName(), u"Rudozu"_s);
        QVERIFY(m_messages->isEmpty());
        // The link now stands in the field as text, which shows that the key press arrived there
        // and was not merely lost.
        QVERIFY(ui->item(u"nameField"_s)->property("text").toString().startsWith(u"https://"_s));
    }

    void dropImports_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("message");
        const QByteArray text = shareText(newList).toUtf8();
        QTest::newRow("exported .txt") << text << u"Pasted"_s << u"Timer list loaded"_s;
        // A file may hold the bare JSON as well as the text form that an export writes.
        QTest::newRow("plain JSON") << QByteArray(newList) << u"Pasted"_s << u"Timer list loaded"_s;
        QTest::newRow("not a list")
            << QByteArray("hello\n") << u"Rudozu"_s << u"Cannot open file"_s;
    }

    void dropImports()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, listName);
        QFETCH(QString, message);
        // Each row uses the same .txt name, so only the content can decide the outcome.
        const QString path = writeFile(u"dropped.txt"_s, content);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        drop(&data);
        QCOMPARE(state().listName(), listName);
        QCOMPARE(m_messages->size(), 1);
        QCOMPARE(m_messages->at(0).at(0).toString(), message);
    }

    // A link dragged from a browser arrives as a URL, text from an editor as
    // text; a folder is no list.
    void dropOfLinksAndText()
    {
        const QString text = shareText(newList);
        QMimeData link;
        link.setUrls({ QUrl(shareLink(text)) });
        drop(&link);
        QCOMPARE(state().listName(), u"Pasted"_s);

        QMimeData words;
        words.setText(u"hello"_s);
        // The drops share one spy and their messages add up, hence last() here and below.
        drop(&words);
        QCOMPARE(m_messages->last().at(0).toString(), u"Cannot read text"_s);

        QMimeData folder;
        folder.setUrls({ QUrl::fromLocalFile(m_dir->path()) });
        drop(&folder);
        QCOMPARE(m_messages->last().at(0).toString(), u"Cannot open file"_s);
        // Still the name from the first drop: the two refused ones left the list alone.
        QCOMPARE(state().listName(), u"Pasted"_s);
    }

    // The question of an import is never behind another window: a drop
    // while another window is in front, or onto the minimised window's
    // taskbar entry, brings the window forward first.
    void dropBringsTheWindowForward_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("behind another window") << false;
        QTest::newRow("minimised") << true;
    }

    void dropBringsTheWindowForward()
    {
        QFETCH(bool, minimised);
        QWindow other;
        other.resize(300, 300);
        other.show();
        other.requestActivate();
        // The other window must really be active first, or the focus check at the end would prove
        // nothing.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        if (minimised) {
            ui->window->showMinimized();
            QTRY_VERIFY(ui->window->windowStates().testFlag(Qt::WindowMinimized));
        }

        QMimeData data;
        data.setUrls({ QUrl(shareLink(shareText(newList))) });
        drop(&data);
        // The window system hands over the focus in its own time, so this polls and does not
        // compare once.
        QTRY_COMPARE(QGuiApplication::focusWindow(), ui->window.get());
        QVERIFY(!ui->window->windowStates().testFlag(Qt::WindowMinimized));
        QCOMPARE(state().listName(), u"Pasted"_s);
    }
};

// Windows and the clipboard need a GUI application, which this main creates.
QTEST_MAIN(TestPasteAndDrop)
#include "tst_pasteanddrop.moc"
