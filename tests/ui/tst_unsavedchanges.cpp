#include "appharness.h"
#include "savedstate.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

// Saves that fail on the whole root view: the app bar's lasting sign, the
// question when the window closes with a change that is not on disk, and the
// first run's message before the tutorial.
class TestUnsavedChanges : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppHarness> ui;

    // The preferences file lives in this folder; while a regular file stands
    // in its place, nothing can be written there (not even by root).
    QString folder() const { return dir->filePath(u"config"_s); }
    QString preferencesFile() const { return folder() + u"/preferences.ini"_s; }

    bool blockSaves()
    {
        QFile blocker(folder());
        return QDir(folder()).removeRecursively() && blocker.open(QIODevice::WriteOnly);
    }
    bool allowSaves() { return QFile::remove(folder()) && QDir().mkpath(folder()); }

    // A root view whose tutorial has been seen, saving as usual.
    bool show()
    {
        if (!QDir().mkpath(folder()))
            return false;
        PreferencesStore store(preferencesFile());
        if (!store.setBool(SavedState::tutorialShownKey, true))
            return false;
        ui = std::make_unique<AppHarness>(preferencesFile());
        return ui->show(800, 600);
    }

    // A change whose save fails.
    void failedChange()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        ui->state->addTimer();
        ui->settle();
        ui->settle();
    }

    QQuickItem *item(const QString &name) const { return ui->visibleItem(name); }
    QObject *closeQuestion() const { return ui->root->findChild<QObject *>(u"closeQuestion"_s); }
    bool questionShown() const
    {
        QObject *question = closeQuestion();
        return question && question->property("visible").toBool();
    }

private Q_SLOTS:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        ui.reset();
        dir.reset();
    }

    void indicatorStaysWhileSavesFail()
    {
        QVERIFY(show());
        QVERIFY(!item(u"saveFailingIndicator"_s));

        QVERIFY(blockSaves());
        failedChange();
        QQuickItem *indicator = item(u"saveFailingIndicator"_s);
        QVERIFY(indicator);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(indicator);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), u"Timer lists cannot be saved"_s);
        // The snackbar's message goes; the sign stays, through later failures.
        ui->click(item(u"snackbar"_s));
        failedChange();
        ui->click(item(u"snackbar"_s));
        QVERIFY(item(u"saveFailingIndicator"_s));

        // The next save that reaches the disk takes it away.
        QVERIFY(allowSaves());
        ui->state->addTimer();
        ui->settle();
        ui->settle();
        QVERIFY(!item(u"saveFailingIndicator"_s));
    }

    void closeWithAnUnsavedChangeAsks()
    {
        QVERIFY(show());
        QVERIFY(blockSaves());
        failedChange();

        // Cancel, and Escape, keep the window.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        QVERIFY(!ui->window->close());
        ui->settle();
        QVERIFY(questionShown());
        QVERIFY(ui->window->isVisible());
        ui->click(item(u"cancelButton"_s));
        QTRY_VERIFY(!questionShown());
        QVERIFY(ui->window->isVisible());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        QVERIFY(!ui->window->close());
        ui->settle();
        QVERIFY(questionShown());
        // Cancel has the focus: Enter does not close.
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!questionShown());
        QVERIFY(ui->window->isVisible());

        // "Close anyway" closes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        QVERIFY(!ui->window->close());
        ui->settle();
        QQuickItem *closeAnyway = item(u"closeAnywayButton"_s);
        QVERIFY(closeAnyway);
        QCOMPARE(closeAnyway->property("text").toString(), u"Close anyway"_s);
        // The safe answer stands last, at the right.
        QVERIFY(closeAnyway->mapToScene({}).x() < item(u"cancelButton"_s)->mapToScene({}).x());
        ui->click(closeAnyway);
        QTRY_VERIFY(!ui->window->isVisible());
    }

    void closeAsksNothingOnceTheChangeIsSaved()
    {
        QVERIFY(show());
        QVERIFY(blockSaves());
        failedChange();
        // Writable again: the close writes the change itself and goes.
        QVERIFY(allowSaves());
        QVERIFY(ui->window->close());
        QVERIFY(!questionShown());
        QCOMPARE(SavedState::readStoredLists(
                     PreferencesStore(preferencesFile()).getString(SavedState::stateKey))
                     ->timers.size(),
            2u);
    }

    // On a first run whose list cannot be saved, the message shows before
    // the tutorial, which would cover it, and the tutorial comes after.
    void firstRunMessageComesBeforeTheTutorial()
    {
        QVERIFY(blockSaves());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        ui = std::make_unique<AppHarness>(preferencesFile());
        QVERIFY(ui->show(800, 600));
        ui->settle();
        QVERIFY(item(u"saveFailingIndicator"_s));
        QQuickItem *snackbar = item(u"snackbar"_s);
        QVERIFY(snackbar);
        QCOMPARE(
            item(u"snackbarText"_s)->property("text").toString(), u"Timer lists cannot be saved"_s);
        QObject *tutorial = ui->rootObject("tutorial");
        QVERIFY(!tutorial || !tutorial->property("visible").toBool());
        ui->click(snackbar);
        QTRY_VERIFY(
            ui->rootObject("tutorial") && ui->rootObject("tutorial")->property("visible").toBool());
    }

    // The close question takes the keyboard from the tutorial's overlay: a
    // tutorial due meanwhile waits for the answer, and one that runs takes
    // the keys back afterwards, at the step it was on.
    void closeQuestionTakesTheKeysFromTheTutorial()
    {
        QVERIFY(blockSaves());
        for (int i = 0; i < 3; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        }
        ui = std::make_unique<AppHarness>(preferencesFile());
        QVERIFY(ui->show(800, 600));
        ui->settle();
        QQuickItem *snackbar = item(u"snackbar"_s);
        QVERIFY(snackbar);
        QVERIFY(!ui->window->close());
        ui->settle();
        QVERIFY(questionShown());
        // The message goes while the question shows: the tutorial waits.
        QMetaObject::invokeMethod(snackbar, "hide");
        ui->settle();
        const auto tutorial = [this] { return ui->rootObject("tutorial"); };
        const auto tutorialRunning
            = [&tutorial] { return tutorial() && tutorial()->property("running").toBool(); };
        QVERIFY(!tutorialRunning());
        // Cancel has the focus: Enter keeps the window.
        QTRY_VERIFY(closeQuestion()->property("opened").toBool());
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(!questionShown());
        QVERIFY(ui->window->isVisible());
        QTRY_VERIFY(tutorialRunning());
        QCOMPARE(tutorial()->property("step").toInt(), 0);

        QVERIFY(!ui->window->close());
        ui->settle();
        QTRY_VERIFY(closeQuestion()->property("opened").toBool());
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(!questionShown());
        QVERIFY(tutorialRunning());
        QCOMPARE(tutorial()->property("step").toInt(), 0);
        ui->key(Qt::Key_Return);
        QCOMPARE(tutorial()->property("step").toInt(), 1);
    }
};

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsavedchanges.moc"
