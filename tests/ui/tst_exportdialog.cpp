#include "appharness.h"
#include "contrast.h"
#include "exportmodel.h"
#include "materialtheme.h"
#include "qrcodeitem.h"
#include "savedstate.h"
#include "systemclipboard.h"
#include "timerrow.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtMath>

#include <memory>

using namespace Qt::StringLiterals;

// The export dialog on the whole root view: the QR code as the window shows
// it, read back by a QR reader at the window's device pixel ratio (the test
// runs at 1 and at 2); Copy through the system clipboard into the import;
// Save to File through the file dialog.
class TestExportDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SystemClipboard> clipboard;
    std::unique_ptr<AppHarness> ui;

    bool show(QSize size = QSize(900, 1000), MaterialTheme *theme = nullptr)
    {
        const QString file = dir->filePath(u"preferences.ini"_s);
        {
            PreferencesStore store(file);
            if (!store.setBool(SavedState::tutorialShownKey, true))
                return false;
        }
        ui = std::make_unique<AppHarness>(file, clipboard.get());
        if (theme)
            MaterialTheme::provide(ui->engine, theme);
        return ui->show(size.width(), size.height());
    }

    static QRectF sceneRect(const QQuickItem *i)
    {
        return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    }

    // The strongest contrast against `background` among the pixels that the
    // window shows where `text` is: its glyphs as drawn, whatever lies over
    // them.
    double shownContrast(const QQuickItem *text, const QColor &background) const
    {
        const QImage window = ui->window->grabWindow();
        const qreal ratio = ui->window->effectiveDevicePixelRatio();
        const QRectF area = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio),
            qRound(area.width() * ratio), qRound(area.height() * ratio));
        double strongest = 1;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (window.rect().contains(x, y))
                    strongest
                        = std::max(strongest, contrastRatio(window.pixelColor(x, y), background));
            }
        }
        return strongest;
    }

    QQuickItem *item(const QString &name) const { return ui->visibleItem(name); }
    QObject *exportDialog() const { return ui->root->findChild<QObject *>(u"exportDialog"_s); }
    QObject *fileDialog(const char *mode) const
    {
        for (QObject *o : ui->root->findChildren<QObject *>()) {
            if (o->metaObject()->indexOfProperty("fileMode") >= 0
                && o->metaObject()->indexOfProperty("selectedFile") >= 0
                && o->property("fileMode").toInt() == (qstrcmp(mode, "save") == 0 ? 2 : 0))
                return o;
        }
        return nullptr;
    }

    // The popup of Qt Quick's own file dialog that shows now, if any: the
    // window holds it while it is shown.
    QObject *toolkitFileDialog() const
    {
        for (QObject *o : ui->window->findChildren<QObject *>()) {
            if (o->inherits("QQuickFileDialogImpl") && o->property("visible").toBool())
                return o;
        }
        return nullptr;
    }

    // The code's square as the window shows it, in device pixels.
    QImage grabCode(const QQuickItem *code) const
    {
        // A running window puts the code back on the pixel grid at the frame
        // after a move; a grab draws no such frame, so ask for it here.
        const_cast<QQuickItem *>(code)->update();
        const QImage window = ui->window->grabWindow();
        const qreal ratio = ui->window->effectiveDevicePixelRatio();
        const QRectF area = code->mapRectToScene(QRectF(0, 0, code->width(), code->height()));
        // A few device pixels inside the square: the code lies within its
        // 10 px white margin, and the square's own edge, where it meets the
        // dialog at a fractional position, stays out of the picture.
        const int inset = qCeil(4 * ratio);
        const QRect pixels(qRound(area.x() * ratio) + inset, qRound(area.y() * ratio) + inset,
            qRound(240 * ratio) - 2 * inset, qRound(240 * ratio) - 2 * inset);
        QImage image = window.copy(pixels);
        image.setDevicePixelRatio(1);
        return image;
    }

    // What a QR reader finds in the window where the code is drawn; empty
    // when it finds nothing.
    QString readQrCode(const QQuickItem *code, QImage *grabbed = nullptr) const
    {
        const QImage image = grabCode(code);
        if (grabbed)
            *grabbed = image;
        const QString png = dir->filePath(u"qr.png"_s);
        if (!image.save(png))
            return {};
        QProcess reader;
        reader.start(u"zbarimg"_s, { u"--nodbus"_s, u"--raw"_s, u"-q"_s, png });
        if (!reader.waitForFinished(20000))
            return {};
        return stripLineEnd(QString::fromUtf8(reader.readAllStandardOutput()));
    }

    // The shown button with this text, as Qt Quick's own dialogs have no
    // object names.
    static QQuickItem *buttonWithText(QQuickItem *item, const QString &text)
    {
        if (item->isVisible() && item->metaObject()->indexOfSignal("clicked()") >= 0
            && item->property("text").toString() == text)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = buttonWithText(child, text))
                return found;
        }
        return nullptr;
    }

    static QString stripLineEnd(QString text)
    {
        while (text.endsWith(u'\n'))
            text.chop(1);
        return text;
    }

    // The test's folder as the home folder while it lives, with
    // Documents/kept.txt in it holding "old".
    struct KeptFileAtHome
    {
        explicit KeptFileAtHome(const QString &home)
            : path(home + u"/Documents/kept.txt"_s)
            , realHome(qgetenv("HOME"))
        {
            qputenv("HOME", QFile::encodeName(home));
            QFile kept(path);
            ready = QDir(home).mkpath(u"Documents"_s) && kept.open(QIODevice::WriteOnly)
                && kept.write("old") == 3;
        }
        ~KeptFileAtHome() { qputenv("HOME", realHome); }
        Q_DISABLE_COPY_MOVE(KeptFileAtHome)

        [[nodiscard]] QByteArray contents() const
        {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }

        const QString path;
        const QByteArray realHome;
        bool ready = false;
    };

    // Opens the save dialog from the export dialog and types `typed` into
    // its file-name field; true once the field holds it.
    bool typeIntoSaveDialog(const QString &typed)
    {
        ui->click(item(u"saveButton"_s));
        QObject *save = nullptr;
        QQuickItem *name = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return (save = fileDialog("save")) && save->property("visible").toBool()
                        && (name = item(u"fileNameTextField"_s));
                },
                5000))
            return false;
        name->forceActiveFocus();
        ui->key(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : typed)
            QTest::keyClick(ui->window.get(), c.toLatin1());
        ui->settle();
        return name->property("text").toString() == typed;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty())
            QFAIL("zbarimg is missing (package zbar-tools)");
    }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clipboard = std::make_unique<SystemClipboard>();
    }
    void cleanup()
    {
        ui.reset();
        clipboard.reset();
        dir.reset();
    }

    void qrCodeOnScreenReadsBackAsTheLink_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("name");
        QTest::newRow("one row") << 1 << u"Tea"_s;
        QTest::newRow("25 rows, long Japanese names")
            << 25 << u"公園を一周してから家までゆっくり歩いて戻るクールダウン"_s;
    }
    void qrCodeOnScreenReadsBackAsTheLink()
    {
        QFETCH(int, rows);
        QFETCH(QString, name);
        QVERIFY(show());
        while (ui->state->rowCount() < rows)
            ui->state->addTimer();
        for (int i = 0; i < rows; ++i)
            ui->state->chain().rowAt(i)->rename(name + QString::number(i));
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        QQuickItem *const code = item(u"qrCode"_s);
        QVERIFY(code);
        const QString link = code->property("text").toString();
        QVERIFY(link.startsWith(u"https://"_s));
        QVERIFY(code->property("hasCode").toBool());
        // Sharp: nothing but black and white, no grey from scaling. A busy
        // machine may still draw a frame of the dialog finding its place, so
        // a grey grab is taken again a few times before it counts.
        QImage grabbed;
        QString read = readQrCode(code, &grabbed);
        for (int attempt = 0; attempt < 5 && !greyPixel(grabbed).isEmpty(); ++attempt) {
            QTest::qWait(200);
            read = readQrCode(code, &grabbed);
        }
        grabbed.save(QDir::temp().filePath(u"rudozu-qr-%1.png"_s.arg(rows)));
        QVERIFY2(greyPixel(grabbed).isEmpty(), qPrintable(greyPixel(grabbed)));
        QCOMPARE(read, link);
    }

    // Where `image` has its first pixel that is neither black nor white. A
    // few levels off either end count as black or white: blending a nearly
    // opaque surface turns 0 into 1, while a code that is scaled or off the
    // pixel grid shows the greys in between at every module's edge.
    static QString greyPixel(const QImage &image)
    {
        const auto extreme = [](int v) { return v <= 8 || v >= 247; };
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (!extreme(qRed(p)) || !extreme(qGreen(p)) || !extreme(qBlue(p)))
                    return u"grey at %1,%2: %3"_s.arg(x).arg(y).arg(
                        uint(p & 0xFFFFFF), 6, 16, QChar(u'0'));
            }
        }
        return {};
    }

    void qrAreaAtTheLengthLimits_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("area");
        QTest::addColumn<bool>("code");
        QTest::newRow("2953, the largest code") << 2953 << true << true;
        QTest::newRow("2954, too long for a code") << 2954 << true << false;
        QTest::newRow("3927") << 3927 << true << false;
        QTest::newRow("3928") << 3928 << false << false;
    }
    void qrAreaAtTheLengthLimits()
    {
        QFETCH(int, length);
        QFETCH(bool, area);
        QFETCH(bool, code);
        QVERIFY(show());
        const QString link = u"https://rudozu.example/rudozu?data="_s + QString(length - 35, u'A');
        QCOMPARE(link.size(), length);
        QStringList messages;
        ExportModel state(link, u"L"_s, u"H4sI"_s, *clipboard, ui->prompts,
            [&](const QString &text) { messages.append(text); });
        auto shown = ui->prompts.showExportDialog(&state);
        ui->settle();
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        QQuickItem *const qr = item(u"qrCode"_s);
        QCOMPARE(qr != nullptr, area);
        if (area) {
            QCOMPARE(qr->property("hasCode").toBool(), code);
            QCOMPARE(qr->width(), 240.0);
            QImage grabbed;
            const QString read = readQrCode(qr, &grabbed);
            if (!code) {
                QVERIFY(read.isEmpty());
                for (int y = 0; y < grabbed.height(); ++y) {
                    for (int x = 0; x < grabbed.width(); ++x) {
                        QVERIFY2((grabbed.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF,
                            qPrintable(u"not white at %1,%2: %3"_s.arg(x).arg(y).arg(
                                grabbed.pixel(x, y) & 0xFFFFFF, 6, 16)));
                    }
                }
            }
        } else {
            // No gap either: the column ends with the share text.
            QQuickItem *const text = item(u"shareText"_s);
            QVERIFY(text);
            auto *column = text->parentItem();
            while (column && column->objectName() != u"exportColumn")
                column = column->parentItem();
            QVERIFY(column);
            const QQuickItem *textArea = column->childItems().at(1);
            QCOMPARE(column->implicitHeight(), textArea->y() + textArea->height());
        }
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(shown.isReady());
        QVERIFY(messages.isEmpty());
    }

    void copyThenImportFromTextRestoresTheList()
    {
        QVERIFY(show());
        ui->state->renameList(u"Morning"_s);
        ui->state->addTimer();
        ui->state->chain().rowAt(0)->rename(u"お茶"_s);
        ui->state->chain().rowAt(1)->setInitialDuration(std::chrono::seconds(95));
        ui->state->chain().rowAt(1)->setPauseAfter(true);
        const auto before = ui->state->timerEntries();
        QSignalSpy messages(ui->state.get(), &MainController::message);

        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const QString shareText = item(u"shareText"_s)->property("text").toString();
        ui->click(item(u"copyButton"_s));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), shareText);
        QCOMPARE(
            item(u"exportMessageText"_s)->property("text").toString(), u"Copied to clipboard"_s);
        QVERIFY(messages.isEmpty());
        QVERIFY(exportDialog()->property("opened").toBool());
        ui->click(item(u"closeButton"_s));
        QTRY_VERIFY(!exportDialog()->property("visible").toBool());

        // Another list, then the copied one back through the text dialog.
        ui->state->createNewList();
        ui->settle();
        QCOMPARE(ui->state->rowCount(), 1);
        ui->key(Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(item(u"fromTextRow"_s));
        ui->click(item(u"fromTextRow"_s));
        QTRY_VERIFY(item(u"importTextField"_s) && item(u"importTextField"_s)->hasActiveFocus());
        ui->key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(item(u"importTextField"_s)->property("text").toString(), shareText);
        ui->click(item(u"importButton"_s));
        // "Morning" is in the history: the update prompt asks first.
        QTRY_VERIFY(item(u"okButton"_s));
        ui->click(item(u"okButton"_s));
        QTRY_COMPARE(ui->state->listName(), u"Morning"_s);
        QTRY_VERIFY(ui->state->timerEntries() == before);
        QCOMPARE(messages.takeLast().at(0).toString(), u"Timer list loaded"_s);
    }

    // In a low window the share text comes first into view, and the content
    // that does not fit scrolls with its scroll bar shown. 800 x 500 is a
    // 1600 x 1000 screen at 200 % (the test runs at both ratios).
    void shareTextFirstAndTheRestScrolls_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("800 x 500") << QSize(800, 500) << true;
        QTest::newRow("900 x 1000") << QSize(900, 1000) << false;
    }
    void shareTextFirstAndTheRestScrolls()
    {
        QFETCH(QSize, size);
        QFETCH(bool, scrolls);
        QVERIFY(show(size));
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        ui->settle();
        const QQuickItem *scroller = ui->root->findChild<QQuickItem *>(u"exportScroller"_s);
        const QQuickItem *text = item(u"shareText"_s);
        QVERIFY(scroller && text);
        QVERIFY(sceneRect(scroller).contains(sceneRect(text)));
        const QQuickItem *bar = ui->root->findChild<QQuickItem *>(u"exportScrollBar"_s);
        QVERIFY(bar);
        QCOMPARE(scroller->property("contentHeight").toReal() > scroller->height(), scrolls);
        // Shown all the time it can scroll, not only while it moves.
        const bool alwaysShown = bar->isVisible()
            && bar->property("policy").toInt() == 2 // ScrollBar.AlwaysOn
            && bar->property("size").toReal() < 1.0;
        QCOMPARE(alwaysShown, scrolls);
        if (scrolls) {
            // The QR code below is reached by scrolling.
            QQuickItem *code = ui->root->findChild<QQuickItem *>(u"qrCode"_s);
            QVERIFY(!sceneRect(scroller).contains(sceneRect(code)));
        }
    }

    // Copy Link puts exactly the share link on the system clipboard; on X11
    // another program (xclip) reads it back from there.
    void copyLinkPutsTheLinkOnTheClipboard()
    {
        QVERIFY(show());
        ui->state->renameList(u"Morning"_s);
        ui->state->chain().rowAt(0)->rename(u"お茶 & tea"_s);
        QSignalSpy messages(ui->state.get(), &MainController::message);
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const QString link = item(u"qrCode"_s)->property("text").toString();
        QVERIFY(link.startsWith(u"https://"_s));
        QCOMPARE(item(u"copyLinkButton"_s)->property("text").toString(), u"Copy Link"_s);

        ui->click(item(u"copyLinkButton"_s));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), link);
        QCOMPARE(item(u"exportMessageText"_s)->property("text").toString(), u"Link copied"_s);
        QCOMPARE(messages.count(), 0);
        QVERIFY(exportDialog()->property("opened").toBool());

        if (QGuiApplication::platformName() != u"xcb"_s)
            return;
        if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
            QFAIL("xclip is missing (scripts/deps.sh installs it)");
        // Read while this process's event loop runs: it answers xclip's
        // request for the selection.
        QProcess xclip;
        xclip.start(u"xclip"_s, { u"-o"_s, u"-selection"_s, u"clipboard"_s });
        QVERIFY(xclip.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(xclip.state(), QProcess::NotRunning, 10000);
        QCOMPARE(xclip.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(xclip.readAllStandardOutput()), link);
    }

    // What Copy, Copy Link and a failed save tell shows in the dialog, over
    // its surface and above its shade, readable in both themes (a failure in
    // the error colour); the main screen's snackbar under the shade stays
    // out of it. Only a save that went through is told there, once the
    // dialog has gone.
    void actionsTellInTheDialogReadably_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void actionsTellInTheDialogReadably()
    {
        QFETCH(bool, dark);
        MaterialTheme theme(nullptr);
        theme.setDark(dark, false);
        QVERIFY(show(QSize(900, 1000), &theme));
        QSignalSpy messages(ui->state.get(), &MainController::message);
        const QObject *snackbar = ui->mainWidget()->property("snackbar").value<QObject *>();
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const auto *face = exportDialog()->property("background").value<QQuickItem *>();
        QVERIFY(!item(u"exportMessage"_s));

        const auto verifyTold = [&](const QString &text, const QColor &colour) {
            const QQuickItem *told = item(u"exportMessageText"_s);
            QVERIFY(told);
            QCOMPARE(told->property("text").toString(), text);
            QCOMPARE(told->property("color").value<QColor>(), colour);
            QVERIFY(sceneRect(face).contains(sceneRect(told)));
            const double contrast = shownContrast(told, theme.surface());
            QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
            QVERIFY(!snackbar->property("shown").toBool());
            QCOMPARE(messages.count(), 0);
            QVERIFY(exportDialog()->property("opened").toBool());
        };
        ui->click(item(u"copyButton"_s));
        verifyTold(u"Copied to clipboard"_s, theme.onSurface());
        ui->click(item(u"copyLinkButton"_s));
        verifyTold(u"Link copied"_s, theme.onSurface());

        // A folder that is not there.
        const QString path = dir->filePath(u"gone/list.txt"_s);
        ui->click(item(u"saveButton"_s));
        QObject *save = nullptr;
        QTRY_VERIFY((save = fileDialog("save")) && save->property("visible").toBool());
        save->setProperty("selectedFile", QUrl::fromLocalFile(path));
        QVERIFY(QMetaObject::invokeMethod(save, "accepted"));
        QVERIFY(QMetaObject::invokeMethod(save, "close"));
        QTRY_VERIFY(!save->property("visible").toBool());
        ui->settle();
        verifyTold(u"Cannot save \"%1\": the folder does not exist"_s.arg(path), theme.error());
    }

    void saveToFileThroughTheFileDialog()
    {
        QVERIFY(show());
        ui->state->renameList(u"a/b:c"_s);
        QSignalSpy messages(ui->state.get(), &MainController::message);
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const QString shareText = item(u"shareText"_s)->property("text").toString();

        // Cancelled: the export dialog stays, nothing is said.
        QSignalSpy asked(&ui->prompts, &DialogPrompts::asked);
        ui->click(item(u"saveButton"_s));
        QTRY_COMPARE(asked.count(), 1);
        QObject *save = nullptr;
        QTRY_VERIFY((save = fileDialog("save")) && save->property("visible").toBool());
        QVERIFY(save->property("selectedFile").toUrl().fileName() == u"rudozu_a_b_c.txt");
        QMetaObject::invokeMethod(save, "reject");
        QTRY_VERIFY(!save->property("visible").toBool());
        ui->settle();
        QVERIFY(exportDialog()->property("opened").toBool());
        QCOMPARE(messages.count(), 0);

        // Written: exactly the share text, then the dialog closes.
        const QString path = dir->filePath(u"list.txt"_s);
        ui->click(item(u"saveButton"_s));
        QTRY_VERIFY(save->property("visible").toBool());
        save->setProperty("selectedFile", QUrl::fromLocalFile(path));
        // As the user's choice of that path: the dialog's own selection of a
        // non-native dialog would replace it on accept().
        QVERIFY(QMetaObject::invokeMethod(save, "accepted"));
        QVERIFY(QMetaObject::invokeMethod(save, "close"));
        QTRY_VERIFY(!exportDialog()->property("visible").toBool());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), shareText.toUtf8());
        QCOMPARE(messages.takeLast().at(0).toString(), u"Saved to file"_s);
    }

    // What a user types into Qt Quick's own save dialog, in a home folder of
    // the test's own with a documents folder.
    void typedNamesAreSavedWhereTheySay_data()
    {
        QTest::addColumn<QString>("typed"); // H: the home folder
        QTest::addColumn<QString>("written"); // relative to home
        // Enter in the name field instead of a click on Save.
        QTest::addColumn<bool>("enter");
        QTest::newRow("bare name") << u"morning.txt"_s << u"Documents/morning.txt"_s << false;
        QTest::newRow("without extension") << u"evening"_s << u"Documents/evening.txt"_s << false;
        QTest::newRow("whole path") << u"H/whole.txt"_s << u"whole.txt"_s << false;
        QTest::newRow("from home") << u"~/tilde"_s << u"tilde.txt"_s << false;
        QTest::newRow("bare name, Enter") << u"noon"_s << u"Documents/noon.txt"_s << true;
        QTest::newRow("whole path, Enter") << u"H/entered.txt"_s << u"entered.txt"_s << true;
    }

    void typedNamesAreSavedWhereTheySay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, enter);
        const QByteArray home = qgetenv("HOME");
        const auto restoreHome = qScopeGuard([&home] { qputenv("HOME", home); });
        qputenv("HOME", QFile::encodeName(dir->path()));
        QVERIFY(QDir(dir->path()).mkpath(u"Documents"_s));
        if (typed.startsWith(u'H'))
            typed = dir->path() + typed.mid(1);

        QVERIFY(show());
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const QString shareText = item(u"shareText"_s)->property("text").toString();
        ui->click(item(u"saveButton"_s));
        QObject *save = nullptr;
        QTRY_VERIFY((save = fileDialog("save")) && save->property("visible").toBool());
        QCOMPARE(save->property("currentFolder").toUrl(),
            QUrl::fromLocalFile(dir->filePath(u"Documents"_s)));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = item(u"fileNameTextField"_s)));
        name->forceActiveFocus();
        ui->key(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : typed)
            QTest::keyClick(ui->window.get(), c.toLatin1());
        ui->settle();
        QCOMPARE(name->property("text").toString(), typed);
        if (enter) {
            ui->key(Qt::Key_Return);
        } else {
            QQuickItem *accept = buttonWithText(ui->window->contentItem(), u"Save"_s);
            QVERIFY(accept);
            ui->click(accept);
        }
        QTRY_VERIFY(!exportDialog()->property("visible").toBool());
        QFile file(dir->filePath(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(file.readAll(), shareText.toUtf8());
    }

    // From the keyboard alone: Space on Save to File opens the save dialog
    // with its name field focused and the name before ".txt" selected, so
    // that typing a name and Enter saves under it, each time it opens.
    void keyboardAloneNamesTheFile()
    {
        const QByteArray home = qgetenv("HOME");
        const auto restoreHome = qScopeGuard([&home] { qputenv("HOME", home); });
        qputenv("HOME", QFile::encodeName(dir->path()));
        QVERIFY(QDir(dir->path()).mkpath(u"Documents"_s));
        QVERIFY(show());
        for (const QString &typed : { u"first"_s, u"second"_s }) {
            ui->key(Qt::Key_E, Qt::ControlModifier);
            QTRY_VERIFY(exportDialog()->property("opened").toBool());
            QQuickItem *save = item(u"saveButton"_s);
            save->forceActiveFocus(Qt::TabFocusReason);
            ui->key(Qt::Key_Space);
            QQuickItem *name = nullptr;
            QTRY_VERIFY((name = item(u"fileNameTextField"_s)) && name->hasActiveFocus());
            QCOMPARE(name->property("selectedText").toString(), u"rudozu_Rudozu"_s);
            for (const QChar c : typed)
                QTest::keyClick(ui->window.get(), c.toLatin1());
            ui->key(Qt::Key_Return);
            QTRY_VERIFY(!exportDialog()->property("visible").toBool());
            QVERIFY(QFile::exists(dir->filePath(u"Documents/"_s + typed + u".txt"_s)));
        }
    }

    // Enter in the name field goes through the same checks as Save: a name
    // that gets its extension added and then names a file that is there is
    // replaced only once the user says so. Escape closes the file dialog
    // alone, with nothing written.
    void enterInTheNameFieldAsksBeforeReplacingEscapeCancels()
    {
        const KeptFileAtHome kept(dir->path());
        QVERIFY(kept.ready);
        QVERIFY(show());
        QSignalSpy messages(ui->state.get(), &MainController::message);
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const QString shareText = item(u"shareText"_s)->property("text").toString();

        QVERIFY(typeIntoSaveDialog(u"kept"_s));
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!fileDialog("save")->property("visible").toBool());
        ui->settle();
        QVERIFY(exportDialog()->property("opened").toBool());
        QCOMPARE(kept.contents(), QByteArray("old"));
        QCOMPARE(messages.count(), 0);

        QVERIFY(typeIntoSaveDialog(u"kept"_s));
        ui->key(Qt::Key_Return);
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = item(u"okButton"_s)));
        QCOMPARE(kept.contents(), QByteArray("old"));
        ui->click(ok);
        QTRY_VERIFY(!exportDialog()->property("visible").toBool());
        QCOMPARE(kept.contents(), shareText.toUtf8());
        QCOMPARE(messages.takeLast().at(0).toString(), u"Saved to file"_s);
    }

    // Qt Quick's own save dialog takes a file that is there without a word:
    // the program asks before replacing it, as a desktop's chooser would.
    // Cancel goes back to the file dialog, in the file's folder, with its
    // name; OK writes over it.
    void builtInSaveDialogAsksBeforeReplacing()
    {
        const KeptFileAtHome kept(dir->path());
        QVERIFY(kept.ready);
        QVERIFY(show());
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        const QString shareText = item(u"shareText"_s)->property("text").toString();
        QVERIFY(typeIntoSaveDialog(u"kept.txt"_s));
        QObject *save = fileDialog("save");
        ui->key(Qt::Key_Return);

        QObject *replace = nullptr;
        QTRY_VERIFY(
            (replace = ui->named(u"replaceFileDialog"_s)) && replace->property("opened").toBool());
        QCOMPARE(replace->property("title").toString(), u"Replace \"kept.txt\"?"_s);
        QVERIFY(!save->property("visible").toBool());
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(save->property("visible").toBool());
        QCOMPARE(save->property("currentFolder").toUrl(),
            QUrl::fromLocalFile(dir->filePath(u"Documents"_s)));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = item(u"fileNameTextField"_s)));
        QCOMPARE(name->property("text").toString(), u"kept.txt"_s);
        QCOMPARE(kept.contents(), QByteArray("old"));
        QVERIFY(exportDialog()->property("opened").toBool());

        name->forceActiveFocus();
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(replace->property("opened").toBool());
        ui->click(item(u"okButton"_s));
        QTRY_VERIFY(!exportDialog()->property("visible").toBool());
        QCOMPARE(kept.contents(), shareText.toUtf8());
    }

    // Qt Quick's own file dialog, where the desktop has none, shows on a
    // surface of its own: the test's software renderer drew the style's
    // surface not at all, and what lay behind showed through.
    void builtInFileDialogHasAnOpaqueSurface()
    {
        QVERIFY(show());
        ui->key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(exportDialog()->property("opened").toBool());
        // The surface colour, from the export dialog's own surface.
        auto *exportSurface = exportDialog()->property("background").value<QQuickItem *>();
        QVERIFY(exportSurface && !exportSurface->childItems().isEmpty());
        const QColor surface
            = exportSurface->childItems().last()->property("color").value<QColor>();
        QVERIFY(surface.isValid());

        ui->click(item(u"saveButton"_s));
        QObject *popup = nullptr;
        QTRY_VERIFY((popup = toolkitFileDialog()) && popup->property("opened").toBool());
        ui->settle();
        auto *background = popup->property("background").value<QQuickItem *>();
        QVERIFY(background && background->isVisible());
        // Inside its left padding, clear of the corners: nothing but surface.
        const QRectF area
            = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
        const qreal ratio = ui->window->effectiveDevicePixelRatio();
        const QPoint at(qRound((area.left() + 6) * ratio), qRound(area.center().y() * ratio));
        const QImage window = ui->window->grabWindow();
        QCOMPARE(window.pixelColor(at).rgb(), surface.rgb());
    }
};

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
