// The screens under a pseudo-translation (every text of the catalogue wrapped
// in [! !] and made about 40 % longer): any shown text without the markers
// escaped the catalogue, user data (list and timer names, durations, times
// of day) aside, and a text cut off here but not in English has no room for
// a longer translation. The window is as narrow as it gets, where a dialog's
// buttons must still lie on its surface.

#include "appharness.h"
#include "appstrings.h"
#include "localesettings.h"
#include "savedstate.h"
#include "timerrow.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString listName = u"Ωmega list"_s;
const QString timerName = u"Ωmega tea"_s;

// Where an item stands in the window: the class and index of each ancestor.
QString pathOf(QQuickItem *item)
{
    QStringList steps;
    for (QQuickItem *at = item; at && at->parentItem(); at = at->parentItem())
        steps.prepend(QString::fromUtf8(at->metaObject()->className()) + u'#'
            + QString::number(at->parentItem()->childItems().indexOf(at)));
    return steps.join(u'/');
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class TestPseudoLocale : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppHarness> ui;
    bool pseudo = false;
    // Per scene, the texts shown cut off in English.
    QHash<QString, QSet<QString>> cutOffInEnglish;
    QStringList faults;
    int textsSeen = 0;

    QObject *byName(const QString &name) const
    {
        const auto found = ui->root->findChildren<QObject *>(name);
        return found.isEmpty() ? nullptr : found.first();
    }

    static bool isUserData(const QString &text)
    {
        // Durations, counts and times of day, in either form of the clock.
        static const QRegularExpression numbers(uR"(^[\d\s:./+\-]*(AM|PM|午前|午後)?[\d\s:]*$)"_s);
        // A new list is named after the program ("Rudozu 3") in every language.
        static const QRegularExpression newListName(uR"(^Rudozu( \d+)?$)"_s);
        return numbers.match(text).hasMatch() || newListName.match(text).hasMatch()
            || text == timerName || text.startsWith(listName);
    }

    void walk(QQuickItem *item, const QString &scene)
    {
        if (!item->isVisible() || item->opacity() == 0)
            return;
        const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextInput")
            || item->inherits("QQuickTextEdit");
        // The export dialog's text is the list itself, encoded.
        if (isText && item->objectName() != u"shareText"_s
            && item->property("font").value<QFont>().family() != u"Material Icons"_s) {
            const QString text = item->property("text").toString();
            ++textsSeen;
            const bool cutOff = item->property("truncated").toBool();
            if (!pseudo) {
                if (cutOff)
                    cutOffInEnglish[scene].insert(pathOf(item));
            } else if (!text.trimmed().isEmpty() && !isUserData(text)) {
                if (!text.contains(u"[!"_s) || !text.contains(u"!]"_s))
                    faults << scene + u": \""_s + text + u"\" is not from the catalogue ("_s
                            + item->objectName() + u')';
                else if (cutOff && !cutOffInEnglish.value(scene).contains(pathOf(item)))
                    faults << scene + u": \""_s + text + u"\" is cut off ("_s + item->objectName()
                            + u')';
            }
        }
        for (QQuickItem *child : item->childItems())
            walk(child, scene);
    }

    void check(QQuickItem *root, const QString &scene)
    {
        ui->settle();
        walk(root, scene);
    }

    void checkWindow(const QString &scene) { check(ui->window->contentItem(), scene); }

    void checkDialog(QObject *popup, const QString &scene)
    {
        QVERIFY2(popup, qPrintable(scene));
        QTRY_VERIFY2(popup->property("opened").toBool(), qPrintable(scene));
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(content && content->parentItem());
        check(content->parentItem(), scene);
        // Longer texts in a window as narrow as it gets: no button sticks
        // out at a side of the dialog's surface.
        auto *surface = popup->property("background").value<QQuickItem *>();
        QVERIFY2(surface, qPrintable(scene));
        const QRectF area = sceneRect(surface);
        const std::function<void(QQuickItem *)> buttonsInside = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            const QRectF at = sceneRect(item);
            if (item->inherits("QQuickAbstractButton")
                && (at.left() < area.left() - 0.5 || at.right() > area.right() + 0.5))
                faults << scene + u": button \""_s + item->property("text").toString()
                        + u"\" sticks out of the dialog"_s;
            for (QQuickItem *child : item->childItems())
                buttonsInside(child);
        };
        buttonsInside(content->parentItem());
        const QPointer<QObject> open(popup);
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY2(!open || !open->property("visible").toBool(), qPrintable(scene));
    }

private Q_SLOTS:
    void initTestCase()
    {
        auto catalogue = std::make_shared<QTranslator>();
        QVERIFY(catalogue->load(QStringLiteral(RUDOZU_PSEUDO_CATALOGUE)));
        // The pseudo-translation stands in for Japanese.
        LocaleSettings::replaceCatalogue(AppLocale::ja, catalogue);
    }
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        ui.reset();
        dir.reset();
    }

    void everyShownTextIsTranslated_data()
    {
        QTest::addColumn<bool>("underPseudo");
        // English first: it tells which texts are cut off anyway.
        QTest::newRow("English") << false;
        QTest::newRow("pseudo") << true;
    }
    void everyShownTextIsTranslated()
    {
        QFETCH(bool, underPseudo);
        pseudo = underPseudo;
        faults.clear();
        const AppLocale locale = pseudo ? AppLocale::ja : AppLocale::en;
        const QString preferences = dir->filePath(u"preferences.ini"_s);
        QVERIFY(PreferencesStore(preferences).setBool(SavedState::tutorialShownKey, true));
        ui = std::make_unique<AppHarness>(preferences);
        QVERIFY(ui->show(420, 800));
        ui->useLocale(locale);
        ui->state->renameList(listName);
        ui->state->createNewList();
        ui->state->renameList(listName + u" 2"_s);
        ui->state->appendRow();
        ui->state->appendRow();
        ui->state->chain().rowAt(0)->rename(timerName);
        ui->settle();

        checkWindow(u"main screen"_s);
        ui->state->toggleChain();
        checkWindow(u"running"_s);
        // In the background, the rows running out are told by notifications.
        ui->state->setApplicationState(Qt::ApplicationInactive);
        // The first row runs out: its notification, then the totals' end.
        ui->services.scheduler.advance(181s);
        ui->state->setApplicationState(Qt::ApplicationActive);
        checkWindow(u"one row done"_s);
        ui->state->toggleChain();
        if (pseudo) {
            QVERIFY(!ui->services.notifications.scheduled.isEmpty());
            for (const auto &shown : std::as_const(ui->services.notifications.scheduled)) {
                for (const QString &text : { shown.title, shown.body })
                    if (!text.isEmpty() && !isUserData(text) && !text.contains(u"[!"_s))
                        faults << u"notification: \""_s + text + u'"';
            }
        }

        QMetaObject::invokeMethod(ui->drawer(), "open");
        QTRY_VERIFY(ui->drawerOpen());
        checkWindow(u"drawer"_s);
        QMetaObject::invokeMethod(ui->drawer(), "close");
        QTRY_VERIFY(!ui->drawerOpen());

        for (const auto &[scene, open] : ui->everyDialog()) {
            checkDialog(open(), scene);
            if (QTest::currentTestFailed())
                return;
        }

        // A list leaving the history is told in a snackbar.
        for (int i = 0; i < 4; ++i)
            ui->state->createNewList();
        QTRY_VERIFY(byName(u"snackbar"_s));
        checkWindow(u"snackbar"_s);

        // Each step of the tutorial, which waits for the dialogs that are
        // still open (the picker under the zero alert) to close.
        for (int i = 0; i < 5 && ui->root->property("modalOpen").toBool(); ++i) {
            ui->key(Qt::Key_Escape);
            QTest::qWait(300);
        }
        QVERIFY(!ui->root->property("modalOpen").toBool());
        QMetaObject::invokeMethod(ui->root, "startTutorial");
        QObject *tutorial = nullptr;
        QTRY_VERIFY((tutorial = byName(u"tutorial"_s)) && tutorial->property("visible").toBool());
        for (int step = 0; step < 8 && tutorial && tutorial->property("visible").toBool(); ++step) {
            checkWindow(u"tutorial step "_s + QString::number(step + 1));
            ui->key(Qt::Key_Space);
            ui->settle();
        }

        QVERIFY(textsSeen > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestPseudoLocale)
#include "tst_pseudolocale.moc"
