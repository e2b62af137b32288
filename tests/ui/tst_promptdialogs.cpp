/*
 * Asks questions through DialogPrompts and answers them with synthetic input, then compares what
 * the returned coroutine tasks deliver. Each test gets a new DialogPrompts, a new QuestionHost.qml
 * item and a new window, while the QML engine is shared by them all. A test starts a question,
 * lets the event loop run until the popup reports itself open, sends keys or clicks, waits for the
 * popup to close and only then reads the task. Popups and their controls are found by objectName,
 * so the names in the QML are part of what these tests rely on.
 */
#include "dialogprompts.h"
#include "exportmodel.h"
#include "recordingclipboard.h"
#include "screenrules.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace Qt::StringLiterals;

// The dialogs that answer the list flows' questions, in a window of their
// own, driven with real key and mouse events.
class TestPromptDialogs : public QObject
{
    Q_OBJECT

    QQmlEngine engine;
    std::unique_ptr<DialogPrompts> prompts;
    // Shown and activated in init(), since the key events sent to it reach a control only through
    // the window's focus.
    std::unique_ptr<QQuickWindow> window;
    // Owned by this class although it is a raw pointer: setParentItem() gives it only a visual
    // parent, so cleanup() has to delete it.
    QQuickItem *dialogs = nullptr;

    // Runs the pending events first, so that a just started question or a just sent key can change
    // the scene, and then waits until the items have been polished, so that positions read
    // afterwards are laid out.
    void settle()
    {
        QCoreApplication::processEvents();
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
    }

    // The dialog popup with this object name, made with its first question.
    QObject *popup(const char *name) const
    {
        return dialogs->findChild<QObject *>(QLatin1StringView(name));
    }
    // False both for a closed popup and for one that has not been made yet. A test therefore waits
    // for true before it acts, or a later wait for "not open" would pass without any dialog having
    // been shown.
    bool isOpen(const char *name) const
    {
        const QObject *dialog = popup(name);
        return dialog && dialog->property("opened").toBool();
    }

    // The first item with this object name inside the popup's content.
    QQuickItem *child(const char *popupName, const QString &name) const
    {
        // The popup must exist by now. The search starts at the topmost item above its content,
        // not at the content itself, so it also reaches items beside the content. It covers the
        // whole scene for the same reason, so a name should be unique among the visible items.
        auto *content = popup(popupName)->property("contentItem").value<QQuickItem *>();
        auto *root = content ? content->parentItem() : nullptr;
        while (root && root->parentItem())
            root = root->parentItem();
        return root ? find(root, name) : nullptr;
    }
    // Searches depth first, the item itself before its children, and returns null if nothing
    // matches. Hidden items do not count, so a result also says that the item is visible.
    static QQuickItem *find(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *c : item->childItems()) {
            if (QQuickItem *found = find(c, name))
                return found;
        }
        return nullptr;
    }
    void click(const QQuickItem *item)
    {
        // The mouse event takes window coordinates, so the item's centre is mapped to the scene:
        // an item of 100 by 40 is hit at its own point (50, 20).
        const QPoint at
            = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
        settle();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(window.get(), k);
        settle();
    }

    // Keeps the event loop running for up to two seconds until the task is done. A task that never
    // finishes ends the whole run with qFatal(), as there is no T to return and waitFor() would go
    // on waiting; for a finished task waitFor() just hands over the result.
    template<typename T> static T answerOf(QCoro::Task<T> &task)
    {
        if (!QTest::qWaitFor([&task] { return task.isReady(); }, 2000))
            qFatal("the question has no answer");
        return QCoro::waitFor(task);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be set before the first QML that uses Qt Quick Controls is loaded,
        // which happens in init().
        QQuickStyle::setStyle(u"Material"_s);
        engine.addImportPath(u"qrc:/"_s);
        ScreenRules::of(engine)->setAnimations(false);
    }

    void init()
    {
        prompts = std::make_unique<DialogPrompts>();
        QQmlComponent component(&engine, QUrl(u"qrc:/Rudozu/qml/QuestionHost.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The prompts are passed as an initial property, so they are set before the component's
        // creation completes. The caller owns the created object.
        dialogs = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { u"prompts"_s, QVariant::fromValue(prompts.get()) } }));
        QVERIFY(dialogs);
        window = std::make_unique<QQuickWindow>();
        dialogs->setParentItem(window->contentItem());
        window->resize(640, 480);
        dialogs->setSize(QSizeF(640, 480));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup()
    {
        // The item goes first, because it sits in the window's scene and was given a pointer to
        // the prompts.
        delete dialogs;
        dialogs = nullptr;
        window.reset();
        prompts.reset();
    }

    void confirmationAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK") << u"ok"_s << true;
        QTest::newRow("Enter") << u"enter"_s << true;
        QTest::newRow("Cancel") << u"cancel"_s << false;
        QTest::newRow("Escape") << u"escape"_s << false;
    }

    void confirmationAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        // The question is asked without awaiting it, so the test function stays free to play the
        // user while the task is pending.
        auto task = prompts->confirm(u"Update \"Rudozu\"?"_s, u"A timer list ..."_s);
        settle();
        QTRY_VERIFY(isOpen("confirmDialog"));
        QCOMPARE(popup("confirmDialog")->property("title").toString(), u"Update \"Rudozu\"?"_s);
        if (how == u"ok")
            click(child("confirmDialog", u"okButton"_s));
        else if (how == u"cancel")
            click(child("confirmDialog", u"cancelButton"_s));
        else
            key(how == u"enter" ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!isOpen("confirmDialog"));
        QCOMPARE(answerOf(task), answer);
    }

    void questionsWaitForTheirTurn()
    {
        auto first = prompts->confirm(u"first"_s, u""_s);
        // Asked while the first is still unanswered. Both use the same popup, so the title tells
        // which question is showing, and the different answers, false and then true, show that
        // each task gets its own.
        auto second = prompts->confirm(u"second"_s, u""_s);
        settle();
        QTRY_VERIFY(isOpen("confirmDialog"));
        QCOMPARE(popup("confirmDialog")->property("title").toString(), u"first"_s);
        key(Qt::Key_Escape);
        QTRY_VERIFY(isOpen("confirmDialog"));
        QCOMPARE(popup("confirmDialog")->property("title").toString(), u"second"_s);
        key(Qt::Key_Return);
        QTRY_VERIFY(!isOpen("confirmDialog"));
        QCOMPARE(answerOf(first), false);
        QCOMPARE(answerOf(second), true);
    }

    void importSourceChoice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer"); // -1 none, 0 file, 1 text
        QTest::newRow("From File clicked") << u"file"_s << 0;
        QTest::newRow("From Text clicked") << u"text"_s << 1;
        QTest::newRow("Down, Enter") << u"keys"_s << 1;
        // "From File" has the focus when the dialog opens.
        QTest::newRow("Enter") << u"enter"_s << 0;
        QTest::newRow("Space") << u"space"_s << 0;
        QTest::newRow("Escape") << u"escape"_s << -1;
    }

    void importSourceChoice()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        // The result is an optional: the row value -1 stands for an empty one, 0 for
        // ImportSource::File and 1 for ImportSource::Text.
        auto task = prompts->chooseImportSource();
        settle();
        QTRY_VERIFY(isOpen("importSourceDialog"));
        if (how == u"file")
            click(child("importSourceDialog", u"fromFileRow"_s));
        else if (how == u"text")
            click(child("importSourceDialog", u"fromTextRow"_s));
        else if (how == u"keys") {
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        } else if (how == u"enter")
            key(Qt::Key_Return);
        else if (how == u"space")
            key(Qt::Key_Space);
        else
            key(Qt::Key_Escape);
        QTRY_VERIFY(!isOpen("importSourceDialog"));
        const auto choice = answerOf(task);
        if (answer < 0)
            QVERIFY(!choice);
        else
            QCOMPARE(*choice, answer == 0 ? ImportSource::File : ImportSource::Text);
    }

    void sourceRowsShowTheKeyboardFocus()
    {
        auto task = prompts->chooseImportSource();
        settle();
        QTRY_VERIFY(isOpen("importSourceDialog"));
        // The ring is looked up inside the one row. As find() passes over hidden items, a ring
        // that exists but is not visible counts as not shown.
        const auto ringShown = [this](const QString &row) {
            QQuickItem *ring = find(child("importSourceDialog", row), u"focusRing"_s);
            return ring != nullptr;
        };
        QVERIFY(ringShown(u"fromFileRow"_s));
        QVERIFY(!ringShown(u"fromTextRow"_s));
        key(Qt::Key_Down);
        QVERIFY(!ringShown(u"fromFileRow"_s));
        QVERIFY(ringShown(u"fromTextRow"_s));
        key(Qt::Key_Escape);
        QCOMPARE(answerOf(task), std::nullopt);
    }

    void importText()
    {
        auto task = prompts->enterImportText({});
        settle();
        QTRY_VERIFY(isOpen("importTextDialog"));
        // Typed without clicking the field first, so this also needs the field to have the focus
        // once the dialog is open.
        for (const char c : { 'H', '4', 's', 'I', 'a', 'b', 'c' })
            QTest::keyClick(window.get(), c);
        settle();
        click(child("importTextDialog", u"importButton"_s));
        QTRY_VERIFY(!isOpen("importTextDialog"));
        QCOMPARE(answerOf(task), std::optional<QString>(u"H4sIabc"_s));

        auto cancelled = prompts->enterImportText({});
        settle();
        QTRY_VERIFY(isOpen("importTextDialog"));
        // The field starts empty again.
        QCOMPARE(child("importTextDialog", u"importTextField"_s)->property("text").toString(),
            QString());
        key(Qt::Key_Escape);
        QCOMPARE(answerOf(cancelled), std::nullopt);

        // A text to correct is there again, selected.
        auto again = prompts->enterImportText(u"H4sI bad"_s);
        settle();
        QTRY_VERIFY(isOpen("importTextDialog"));
        QQuickItem *field = child("importTextDialog", u"importTextField"_s);
        QCOMPARE(field->property("text").toString(), u"H4sI bad"_s);
        QCOMPARE(field->property("selectedText").toString(), u"H4sI bad"_s);
        key(Qt::Key_Escape);
        QCOMPARE(answerOf(again), std::nullopt);
    }

    // Tab and Shift+Tab leave the field, Enter imports, Shift+Enter starts a
    // line.
    void importTextFromTheKeyboard()
    {
        auto task = prompts->enterImportText({});
        settle();
        QTRY_VERIFY(isOpen("importTextDialog"));
        QQuickItem *field = child("importTextDialog", u"importTextField"_s);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window.get(), 'a');
        QTest::keyClick(window.get(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(window.get(), 'b');
        settle();
        QCOMPARE(field->property("text").toString(), u"a\nb"_s);

        key(Qt::Key_Tab);
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(window->activeFocusItem()->objectName(), u"cancelButton"_s);
        field->forceActiveFocus();
        // Shift+Tab reaches a control as Key_Backtab with the Shift modifier, so it is sent in
        // that form.
        QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        settle();
        QVERIFY(!field->hasActiveFocus());
        field->forceActiveFocus();
        // Unchanged text shows that neither Tab nor Shift+Tab put a character into the field.
        QCOMPARE(field->property("text").toString(), u"a\nb"_s);

        key(Qt::Key_Return);
        QTRY_VERIFY(!isOpen("importTextDialog"));
        QCOMPARE(answerOf(task), std::optional<QString>(u"a\nb"_s));
    }

    // A paste too long for the field to lay out without stalling is read at
    // once; a shorter one goes into the field.
    void aLongPasteIsReadAtOnce()
    {
        const QString share = u"H4sI"_s + QString(1000, u'A');
        // One character over the limit, the shortest paste that counts as too long; the other text
        // has 4 + 1000 = 1004 characters and has to stay within it.
        const QString huge = QString(Question::maxEditedTextLength() + 1, u'x');
        for (const QString &pasted : { share, huge }) {
            QGuiApplication::clipboard()->setText(pasted);
            auto task = prompts->enterImportText({});
            settle();
            QTRY_VERIFY(isOpen("importTextDialog"));
            QQuickItem *field = child("importTextDialog", u"importTextField"_s);
            QTRY_VERIFY(field->hasActiveFocus());
            QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
            settle();
            if (pasted == share) {
                QCOMPARE(field->property("text").toString(), share);
                key(Qt::Key_Return);
            } else {
                // No key follows here: the paste alone has to close the dialog and give the
                // answer, with the field left empty.
                QVERIFY(field->property("text").toString().isEmpty());
            }
            QTRY_VERIFY(!isOpen("importTextDialog"));
            QCOMPARE(answerOf(task), std::optional<QString>(pasted));
        }
    }

    // The toolkit's open dialog, where the desktop has no chooser: it starts
    // in the suggested folder with the list files' filter first; the chosen
    // file's path answers, a cancel none, and the next question waits until
    // the dialog has gone.
    void openFileDialogAnswers_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void openFileDialogAnswers()
    {
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.json"_s);
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        auto path = prompts->chooseFileToOpen({ u"txt"_s, u"json"_s });
        // Queued behind the file dialog; it is checked at the end to open once that dialog has
        // been answered.
        auto next = prompts->confirm(u"next"_s, u""_s);
        settle();
        QObject *dialog = nullptr;
        // The popup is looked up anew at each try, since it may not exist yet at the first one. It
        // is tested by "visible" rather than through isOpen(), which reads "opened".
        QTRY_VERIFY((dialog = popup("openFileDialog")) && dialog->property("visible").toBool());
        QCOMPARE(dialog->property("nameFilters").toStringList().first(),
            u"Timer lists (*.txt *.json)"_s);
        QCOMPARE(dialog->property("currentFolder").toUrl(),
            QUrl::fromLocalFile(ExportModel::suggestedFolder()));
        if (chosen) {
            dialog->setProperty("selectedFile", QUrl::fromLocalFile(file));
            // As the user's choice: the dialog's own accept() would take its
            // own selection instead.
            QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
            QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        } else {
            QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        }
        QCOMPARE(answerOf(path), chosen ? std::optional(file) : std::nullopt);
        QTRY_VERIFY(isOpen("confirmDialog"));
        key(Qt::Key_Escape);
        QCOMPARE(answerOf(next), false);
    }

    void exportDialogShowsTheTextAndCloses()
    {
        // The clipboard and the message list are declared before the model that is given access to
        // them, so they are destroyed after it.
        RecordingClipboard clipboard;
        QStringList messages;
        ExportModel state(u"https://x/rudozu?data=abc"_s, u"List"_s, u"H4sIshare"_s, clipboard,
            *prompts, [&](const QString &text) { messages.append(text); });
        auto shown = prompts->showExportDialog(&state);
        settle();
        QTRY_VERIFY(isOpen("exportDialog"));
        QCOMPARE(
            child("exportDialog", u"shareText"_s)->property("text").toString(), u"H4sIshare"_s);
        click(child("exportDialog", u"copyButton"_s));
        QCOMPARE(clipboard.texts, QStringList { u"H4sIshare"_s });
        // Copying must leave the dialog open; only the close button ends it, which also has to
        // mark the model as closed.
        QVERIFY(isOpen("exportDialog"));
        click(child("exportDialog", u"closeButton"_s));
        QTRY_VERIFY(!isOpen("exportDialog"));
        QVERIFY(!state.isOpen());
        // Gives the waiting coroutine a chance to resume and finish before its task is checked.
        QCoreApplication::processEvents();
        QVERIFY(shown.isReady());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included below it.
QTEST_MAIN(TestPromptDialogs)
#include "tst_promptdialogs.moc"
