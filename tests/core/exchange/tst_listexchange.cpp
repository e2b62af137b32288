/*
 * Checks how timer lists leave and enter the program: export payloads, share texts and links, the
 * export dialog, and imports from files, pasted text or outside. Most tests build a fresh Fixture,
 * queue the user's answers in the fake prompts, start a task on the exchange, and then compare the
 * fake host, the recorded questions and the saved state. An answer queued beforehand lets a task
 * run on; a missing one leaves it waiting until the test calls `answered()`. Tests call
 * `endEvent()` before they check that a waiting task has finished or what was stored.
 */
#include "exportmodel.h"
#include "fakecurrentlist.h"
#include "fakeprompts.h"
#include "forgedsharetext.h"
#include "listexchange.h"
#include "listtesting.h"
#include "localesettings.h"
#include "preferencesstore.h"
#include "recordingclipboard.h"
#include "savedstate.h"
#include "sharetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace listtesting;

namespace {

// Printable letters that mean nothing, `size` of them, the same every run.
QString noise(qsizetype size)
{
    // The letters start out uninitialized, which is fine only because the loop below writes each
    // of them before the text is returned.
    QString text(size, Qt::Uninitialized);
    quint32 seed = 12345;
    for (QChar &c : text) {
        // Unsigned arithmetic wraps at 2^32 by definition, so the sequence is the same on all
        // platforms. A signed seed would overflow, which is undefined.
        seed = seed * 1103515245u + 12345u;
        // The remainder is 0 to 93, so the letters run from '!' (33) to '~' (126), with no blanks
        // or line ends. The first round gives seed 3554416254; shifted right by 16 that is 54236,
        // the remainder is 92, and the letter is '}' (125).
        c = QChar(u'!' + (seed >> 16) % 94);
    }
    return text;
}

// A fake main screen with a loaded saved state (current list "Current" with
// one row, history as given), and the exchange between them.
struct Fixture
{
    // Members are built in this order and destroyed in reverse. The store needs the folder, the
    // state needs the store, host and prompts, and the exchange needs the state, so moving one of
    // them up would hand out a reference to something not yet built.
    QTemporaryDir dir;
    PreferencesStore store { dir.filePath(u"prefs.ini"_s) };
    FakeCurrentList host;
    FakePrompts prompts;
    RecordingClipboard clipboard;
    SavedState state { store, host, prompts };
    ListExchange exchange { host, state, prompts, clipboard };

    // `history` names the older lists, newest first, each without timers. With `load` false the
    // saved text is in the store but not yet read, for tests of what arrives before loading.
    explicit Fixture(const QStringList &history = {}, bool load = true)
    {
        // Connects the fake host's save request to the real state, so that an import ends up in
        // the store, where `stored()` can read it. Without it only the host would change.
        host.onSave = [this] { state.saveState(); };
        QString lists;
        // Names go into the JSON unescaped, so they must not hold quotes or backslashes. {"H1",
        // "H2"} becomes {"name":"H1","timers":[]},{"name":"H2","timers":[]}, with the comma only
        // between entries.
        for (const QString &name : history)
            lists
                += (lists.isEmpty() ? u""_s : u","_s) + uR"({"name":"%1","timers":[]})"_s.arg(name);
        const QString document
            = uR"({"current":{"name":"Current","timers":[{"duration":60,"step":true,"name":"c"}]},)"
              uR"("history":[)"_s
            + lists + u"]}"_s;
        // A failing QVERIFY returns from the function it stands in. Here that is the lambda, so
        // the failure is recorded while the constructor still runs to its end.
        [&] {
            QVERIFY(store.setString(SavedState::stateKey,
                ShareText::encode(Json::parse(document.toStdString())).value()));
        }();
        if (load)
            state.loadState();
        endEvent();
        // Marks a row as started, after loading so that loading cannot overwrite it. A successful
        // import is expected to turn this into -1, while `verifyUnchanged()` expects the 0 to be
        // still there.
        host.startedRow = 0;
    }

    // Returns the full path, or an empty string when the file could not be opened or fully
    // written. A file of the same name is replaced. The content is complete on disk once the
    // function returns, because the QFile closes as it goes out of scope.
    QString writeFile(const QByteArray &content, const QString &name = u"list.txt"_s)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }

    // Runs an import from a file with this content.
    void importFile(const QByteArray &content)
    {
        // Both answers are queued before the import starts, so neither question leaves the task
        // waiting. A failed check below ends only this helper; the calling test goes on.
        prompts.sourceAnswers = { ImportSource::File };
        prompts.openAnswers = { writeFile(content) };
        auto task = exchange.handleImport();
        endEvent();
        QVERIFY(task.isReady());
    }

    // Pastes the text once and cancels if it is offered again. For text that can be read, the
    // second answer is simply not used. A test that expects a confirmation has to queue that
    // answer itself before calling this.
    void importText(const QString &pasted)
    {
        prompts.sourceAnswers = { ImportSource::Text };
        // Text that cannot be read is offered again: cancelled then.
        prompts.textAnswers = { pasted, std::nullopt };
        auto task = exchange.handleImport();
        endEvent();
        QVERIFY(task.isReady());
    }

    // Decodes what is really in the store instead of asking the state, so it shows whether a
    // change was saved. Call `endEvent()` first after an import.
    [[nodiscard]] Json stored() const
    {
        return ShareText::decode(store.getString(SavedState::stateKey).value_or(QString())).value();
    }

    // The current list as it was before any import.
    void verifyUnchanged() const
    {
        // Looks only at the host. Tests that also care about the older lists compare
        // `historyNames()` themselves.
        QCOMPARE(host.name, u"Current"_s);
        QCOMPARE(host.rows, std::vector { row(60, true, u"c"_s) });
        QCOMPARE(host.startedRow, 0);
    }
};

// Serves both as input and as the expected result after parsing, so its values and key order
// matter. Its name differs from the fixture's lists, which lets it import without a confirmation.
const char *const listA = R"({"listName":"A","timers":[{"duration":90,"step":false,"name":"a1"},)"
                          R"({"duration":30,"step":true,"name":"a2"}]})";

} // namespace

// QTest runs each private slot as a test, except that a slot ending in `_data` fills the table for
// the slot of the same name, which then runs once per row. A failed check leaves the slot at once,
// so later steps of that test do not run.
class TestListExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Export

    void payloadHoldsTheSetDurationsInOrder()
    {
        QCOMPARE(ListExchange::exportPayload(
                     u"Tea"_s, { row(90, true, u"Steep"_s), row(5, false, u"お茶"_s) })
                     .dump(),
            R"({"listName":"Tea","timers":[{"duration":90,"step":true,"name":"Steep"},)"
            R"({"duration":5,"step":false,"name":"お茶"}]})");
        // A list without rows still has to give an empty array, since an import refuses a payload
        // whose timers are null or missing.
        QCOMPARE(ListExchange::exportPayload(u"Empty"_s, {}).dump(),
            R"({"listName":"Empty","timers":[]})");
    }

    void uriComponentEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // These are the characters that JavaScript's encodeURIComponent leaves alone, so both
        // sides of a link agree on them.
        QTest::newRow("kept") << u"AZaz09-_.!~*'()"_s << u"AZaz09-_.!~*'()"_s;
        // Base64 uses exactly these three signs besides letters and digits. A bare '+' in a query
        // is often read as a blank, which would damage the share text.
        QTest::newRow("share text signs") << u"a+b/c=="_s << u"a%2Bb%2Fc%3D%3D"_s;
        QTest::newRow("reserved") << u" ?&#%:@,;$"_s << u"%20%3F%26%23%25%3A%40%2C%3B%24"_s;
        // Encoding works on UTF-8 bytes, not on letters: é is the two bytes C3 A9, and 日 is the
        // three bytes E6 97 A5.
        QTest::newRow("UTF-8, uppercase hex") << u"é日"_s << u"%C3%A9%E6%97%A5"_s;
    }

    void uriComponentEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(ListExchange::encodeUriComponent(text), encoded);
    }

    void shareLinkPointsAtTheSharePage()
    {
        // The host comes from a build definition, so the test follows whatever host the build was
        // given. The text's "+/=" has to arrive as "%2B%2F%3D".
        QCOMPARE(ListExchange::shareLink(u"H4sI+/="_s),
            u"https://"_s + QStringLiteral(RUDOZU_SHARE_HOST) + u"/rudozu?data=H4sI%2B%2F%3D"_s);
    }

    void suggestedFileName_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("slash and colon") << u"a/b:c"_s << u"rudozu_a_b_c.txt"_s;
        // Each of the nine characters becomes one underscore, and the prefix brings its own, so
        // ten stand in a row.
        QTest::newRow("all nine") << u"<>:\"/\\|?*"_s << u"rudozu__________.txt"_s;
        QTest::newRow("others kept") << u"My list 日本 .-"_s << u"rudozu_My list 日本 .-.txt"_s;
        // What would show another name: the file would be "rudozu_gnp.exe.txt"
        // but look like "rudozu_txt.exe.png".
        QTest::newRow("reordering left out")
            << u"\u202egnp.exe\u2066x\u2069\u200e"_s << u"rudozu_gnp.exex.txt"_s;
        // Tab, line feed, U+007F and U+0085 each become an underscore, unlike the reordering marks
        // above, which vanish without a trace.
        QTest::newRow("controls") << u"a\tb\nc\u007f\u0085d"_s << u"rudozu_a_b_c__d.txt"_s;
    }

    void suggestedFileName()
    {
        QFETCH(QString, listName);
        QFETCH(QString, fileName);
        QCOMPARE(ExportModel::suggestedFileName(listName), fileName);
    }

    void qrAreaOnlyForLinksThatCanFit()
    {
        // The dialogs hold on to these two fakes, so they have to outlive each dialog the lambda
        // makes.
        RecordingClipboard clipboard;
        FakePrompts prompts;
        // Only the length of the link varies; the other arguments stay fixed, so a different
        // result can come from nothing but the length.
        const auto dialogFor = [&](qsizetype length) {
            return std::make_unique<ExportModel>(
                QString(length, u'a'), u"L"_s, u"t"_s, clipboard, prompts, [](const QString &) {});
        };
        // Tests both sides of the limit: a link of exactly the maximum length still gets a QR
        // area, one letter more does not.
        QVERIFY(dialogFor(ExportModel::maxQrLinkLength)->showsQrArea());
        QVERIFY(!dialogFor(ExportModel::maxQrLinkLength + 1)->showsQrArea());
    }

    void exportShowsTheListUntilTheDialogCloses()
    {
        Fixture f;
        // The slash must survive in the payload and in the dialog's list name. It is replaced only
        // in a suggested file name.
        f.host.name = u"Tea/Time"_s;
        f.host.rows = { row(90, true, u"Steep"_s) };
        // The task stays unfinished while the dialog is open, but the dialog itself is there as
        // soon as the call returns.
        auto task = f.exchange.handleExport();
        QVERIFY(f.prompts.exportDialog);
        ExportModel *dialog = f.prompts.exportDialog;
        QCOMPARE(text(ShareText::decode(dialog->shareText()).value()),
            uR"({"listName":"Tea/Time","timers":[{"duration":90,"step":true,"name":"Steep"}]})"_s);
        // The link has to carry the same share text that the dialog shows, not a second encoding
        // of the list.
        QCOMPARE(dialog->shareLink(), ListExchange::shareLink(dialog->shareText()));
        QCOMPARE(dialog->listName(), u"Tea/Time"_s);

        // Told in the dialog, not on the main screen under the dialog.
        QSignalSpy told(dialog, &ExportModel::messageChanged);
        dialog->copy();
        QCOMPARE(f.clipboard.texts, QStringList { dialog->shareText() });
        QCOMPARE(dialog->message(), u"Copied to clipboard"_s);
        QVERIFY(!dialog->messageIsFailure());
        QVERIFY(f.host.messages.isEmpty());
        QVERIFY(dialog->isOpen());
        // Told again, though nothing changed.
        dialog->copy();
        // The second copy sets the same message again. The signal must be sent all the same, or a
        // user who copies twice would get no sign of the second time.
        QCOMPARE(told.count(), 2);
        dialog->copyLink();
        QCOMPARE(dialog->message(), u"Link copied"_s);

        // Closing lets the export task go on to its end, which `isReady()` shows after
        // `endEvent()`.
        dialog->close();
        endEvent();
        QVERIFY(task.isReady());
    }

    void saveToFileWritesExactlyTheShareText()
    {
        Fixture f;
        auto task = f.exchange.handleExport();
        ExportModel *dialog = f.prompts.exportDialog;
        QVERIFY(dialog);
        const QString path = f.dir.filePath(u"out.txt"_s);
        // Puts a file at the target first, so the save has to replace existing content and not
        // merely create a file.
        QVERIFY(f.writeFile("an older file", u"out.txt"_s) == path);
        f.prompts.saveAnswers = { { path, {} } };
        dialog->saveToFile();
        // The recorded question holds the title, the suggested file name and the extension, parted
        // by '|'.
        QCOMPARE(f.prompts.asked.last(), u"save: Save to File|rudozu_Current.txt|txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes must match exactly, so an added line end would fail here. Latin-1 loses
        // nothing, as Base64 is plain ASCII.
        QCOMPARE(file.readAll(), dialog->shareText().toLatin1());
        // A successful save closes the dialog by itself, so the message goes to the main screen,
        // the opposite of copying. The task then finishes without a call to `close()`.
        QVERIFY(!dialog->isOpen());
        QCOMPARE(f.host.messages, QStringList { u"Saved to file"_s });
        endEvent();
        QVERIFY(task.isReady());
    }

    void cancelledOrFailedSaveKeepsTheDialogOpen_data()
    {
        QTest::addColumn<FakePrompts::SaveAnswer>("answer");
        QTest::addColumn<QString>("message");
        // An answer with neither a path nor an error stands for a user who cancelled. The empty
        // message says that nothing is to be told.
        QTest::newRow("cancelled") << FakePrompts::SaveAnswer {} << QString();
        // The error's own text is not passed on; the user gets a fixed sentence instead.
        QTest::newRow("dialog failed")
            << FakePrompts::SaveAnswer { {}, u"Exception: portal unavailable"_s }
            << u"The file dialog could not be shown"_s;
        // The message names the file as the system writes its paths.
        const QString missing = QDir::rootPath() + u"nonexistent-folder/list.txt"_s;
        QTest::newRow("write failed")
            << FakePrompts::SaveAnswer { missing, {} }
            << u"Cannot save \"%1\": the folder does not exist"_s.arg(
                   QDir::toNativeSeparators(missing));
    }

    void cancelledOrFailedSaveKeepsTheDialogOpen()
    {
        QFETCH(FakePrompts::SaveAnswer, answer);
        QFETCH(QString, message);
        Fixture f;
        auto task = f.exchange.handleExport();
        ExportModel *dialog = f.prompts.exportDialog;
        QVERIFY(dialog);
        f.prompts.saveAnswers = { answer };
        dialog->saveToFile();
        QVERIFY(dialog->isOpen());
        // In the dialog, which stays open.
        QCOMPARE(dialog->message(), message);
        // An empty expected message marks the cancelled row, which must not count as a failure.
        // The other two rows must.
        QCOMPARE(dialog->messageIsFailure(), !message.isEmpty());
        QVERIFY(f.host.messages.isEmpty());
        dialog->close();
        endEvent();
        QVERIFY(task.isReady());
    }

    void importAfterTheExchangeWentAwayAsksNothingMore()
    {
        Fixture f;
        // A second exchange on the same fakes, held by pointer, because the fixture's own cannot
        // be destroyed in the middle of a test.
        auto exchange = std::make_unique<ListExchange>(f.host, f.state, f.prompts, f.clipboard);
        // No source answer is queued yet, so the task stops at its first question.
        auto task = exchange->handleImport();
        QCOMPARE(f.prompts.asked, QStringList { u"source"_s });
        // The exchange goes away while its task is still waiting. The answer given afterwards must
        // let the task end without asking for a file, and the task must not touch the exchange it
        // came from.
        exchange.reset();
        f.prompts.sourceAnswers = { ImportSource::File };
        f.prompts.answered();
        endEvent();
        QVERIFY(task.isReady());
        QCOMPARE(f.prompts.asked, QStringList { u"source"_s });
        QVERIFY(f.host.messages.isEmpty());
        f.verifyUnchanged();
    }

    // Import: reading the sources

    void filesAcceptAPlainObjectOrAShareText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accepted");
        const QByteArray share = shareText(listA).toLatin1();
        QTest::newRow("plain JSON") << QByteArray(listA) << true;
        QTest::newRow("plain JSON with white space")
            << "\r\n\t " + QByteArray(listA) + "\n " << true;
        QTest::newRow("share text") << share << true;
        QTest::newRow("share text and line ends") << "\r\n" + share + "\r\n" << true;
        // A file may hold the share text but not the link to it, while pasted text may be either.
        QTest::newRow("share link")
            << ListExchange::shareLink(QString::fromLatin1(share)).toLatin1() << false;
        QTest::newRow("JSON array") << QByteArray("[1]") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The length is given because the bytes include zeros; without it the array would end at
        // the first one.
        QTest::newRow("binary") << QByteArray("\x1f\x8b\x08\x00\xff\xfe\x00\x01", 8) << false;
        QTest::newRow("invalid UTF-8")
            << QByteArray("{\"listName\":\"\xff\",\"timers\":[]}") << false;
        // The brackets are balanced, so this is well-formed JSON with an array for the timers. It
        // must be refused nevertheless, without running out of stack.
        QTest::newRow("deeply nested") << "{\"listName\":\"A\",\"timers\":"
                + QByteArray(100000, '[') + QByteArray(100000, ']')
                + "}" << false;
        // The text itself is short; only unpacking it would fill the memory. The refusal therefore
        // has to come during unpacking, not after it.
        QTest::newRow("share text that inflates to 2 GiB")
            << gzipBombShareText(2048).toLatin1() << false;
    }

    void filesAcceptAPlainObjectOrAShareText()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, accepted);
        Fixture f;
        const QString path = f.writeFile(content);
        const Result<Json> read = ListExchange::readImportFile(path);
        QCOMPARE(read.hasValue(), accepted);
        // Both sides are dumped from parsed JSON, so white space in the file does not matter but
        // key order and values do. All refusals share one message, whatever the cause.
        if (accepted)
            QCOMPARE(read->dump(), Json::parse(listA).dump());
        else
            QCOMPARE(read.error().message, u"Cannot open file"_s);
    }

    void filesThatCannotBeReadAreRefused()
    {
        Fixture f;
        const QString tooLarge = f.dir.filePath(u"large.json"_s);
        QFile large(tooLarge);
        QVERIFY(large.open(QIODevice::WriteOnly));
        // Resizing makes the file one byte too large without writing its content. It is closed
        // before the read so that the test no longer holds it open.
        QVERIFY(large.resize(ListExchange::maxImportFileSize + 1));
        large.close();
        // A folder and a missing file fail on opening or reading. On Unix /dev/zero reports size 0
        // but never ends, so a check of the size beforehand would not stop the read; elsewhere it
        // is one more missing path.
        for (const QString &path :
            { tooLarge, f.dir.path(), f.dir.filePath(u"missing.txt"_s), u"/dev/zero"_s }) {
            const Result<Json> read = ListExchange::readImportFile(path);
            QVERIFY2(!read, qPrintable(path));
            QCOMPARE(read.error().message, u"Cannot open file"_s);
        }
    }

    void pastedTextIsReadAsAPasteOnTheWindow_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("accepted");
        const QString share = shareText(listA);
        QTest::newRow("share text") << share << true;
        // The same text is accepted from a file. Pasted text must be a share text or a share link.
        QTest::newRow("plain JSON") << QString::fromUtf8(listA) << false;
        QTest::newRow("trailing space") << share + u' ' << true;
        QTest::newRow("line end") << share + u'\n' << true;
        QTest::newRow("blanks and line ends around")
            << u"\r\n \t"_s + share + u"\r\n\n  "_s << true;
        QTest::newRow("share link") << ListExchange::shareLink(share) << true;
        // White space is dropped only around the share text. A line end after the 20th letter
        // makes it unreadable, even though some Base64 decoders would skip it.
        QTest::newRow("line end inside") << share.left(20) + u'\n' + share.mid(20) << false;
        QTest::newRow("two share texts") << share + u'\n' + share << false;
        QTest::newRow("markup") << u"<p><b>"_s + share + u"</b></p>"_s << false;
        QTest::newRow("control characters")
            << share.left(10) + QChar(0x1b) + u"[0m"_s + QChar(0) + share.mid(10) << false;
        QTest::newRow("10 MB of noise") << noise(10 * 1024 * 1024) << false;
        // Each letter is valid Base64, so a check of the alphabet alone would let this through. It
        // decodes to nothing but zero bytes, which is not gzip data.
        QTest::newRow("10 MB of Base64 letters") << QString(10 * 1024 * 1024, u'A') << false;
        // This works only while the share text of `listA` holds at least one '+', '/' or '='.
        // Otherwise encoding would change nothing and the text would be accepted, so check this
        // row when changing `listA`.
        QTest::newRow("percent-encoded") << ListExchange::encodeUriComponent(share) << false;
        QTest::newRow("inflates to 2 GiB") << gzipBombShareText(2048) << false;
        // `ShareText::encode()` takes a JSON value, so content that is meant to be refused after
        // unpacking is wrapped from raw bytes here.
        QTest::newRow("deeply nested") << forgedShareText("{\"listName\":\"A\",\"timers\":"
            + QByteArray(100000, '[') + QByteArray(100000, ']') + "}")
                                       << false;
        // C3 opens a two-byte letter, but 28 is '(' and cannot continue it. The fault shows only
        // once the text is unpacked.
        QTest::newRow("invalid UTF-8 inside")
            << forgedShareText("{\"listName\":\"\xc3\x28\",\"timers\":[]}") << false;
    }

    void pastedTextIsReadAsAPasteOnTheWindow()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, accepted);
        const Result<Json> read = ListExchange::readImportText(pasted);
        QCOMPARE(read.hasValue(), accepted);
        if (accepted)
            QCOMPARE(read->dump(), Json::parse(listA).dump());
        else
            QCOMPARE(read.error().message, u"Cannot read text"_s);
    }

    // Import: the flow

    void plainJsonFileImportsWhileTheSamePastedIsRefused()
    {
        Fixture f;
        f.importText(u"{\"listName\":\"A\",\"timers\":[]}"_s);
        QCOMPARE(f.host.messages, QStringList { u"Cannot read text"_s });
        f.verifyUnchanged();
        // Offered again as it was, to be corrected.
        QCOMPARE(f.prompts.asked.last(), u"text: {\"listName\":\"A\",\"timers\":[]}"_s);

        // Cleared so that the check after the second import sees only that import's message.
        f.host.messages.clear();
        f.importFile("{\"listName\":\"A\",\"timers\":[]}");
        QCOMPARE(f.prompts.asked.last(), u"open: txt,json"_s);
        QCOMPARE(f.host.messages, QStringList { u"Timer list loaded"_s });
        QCOMPARE(f.host.name, u"A"_s);
        QVERIFY(f.host.rows.empty());
        QCOMPARE(f.state.historyNames(), QStringList { u"Current"_s });
    }

    void shareTextFileWithBlanksAroundImports()
    {
        Fixture f;
        const QByteArray share = shareText(listA).toLatin1();
        // The line end after the eighth letter breaks the share text. The refusal must leave the
        // list alone, so the same fixture can go on to the good file.
        f.importFile(share.left(8) + "\n" + share.mid(8));
        QCOMPARE(f.host.messages, QStringList { u"Cannot open file"_s });
        f.verifyUnchanged();
        f.importFile("\r\n  " + share + "\r\n\n");
        QCOMPARE(f.host.name, u"A"_s);
        QCOMPARE(f.host.rows, (std::vector { row(90, false, u"a1"_s), row(30, true, u"a2"_s) }));
    }

    void correctedTextImportsAfterAFailure()
    {
        Fixture f;
        const QString share = shareText(listA);
        f.prompts.sourceAnswers = { ImportSource::Text };
        // The first answer has a stray tab and letter at the end, the second only line ends around
        // it. The third recorded question shows that the failed text came back unaltered, tab
        // included.
        f.prompts.textAnswers = { share + u"\tx"_s, u"\n"_s + share + u"\n"_s };
        auto task = f.exchange.handleImport();
        endEvent();
        QVERIFY(task.isReady());
        QCOMPARE(f.prompts.asked,
            (QStringList { u"source"_s, u"text"_s, u"text: "_s + share + u"\tx"_s }));
        QCOMPARE(f.host.messages, (QStringList { u"Cannot read text"_s, u"Timer list loaded"_s }));
        QCOMPARE(f.host.name, u"A"_s);
    }

    void noiseIsRefusedAndNotOfferedAgain()
    {
        Fixture f;
        f.importText(noise(10 * 1024 * 1024));
        QCOMPARE(f.host.messages, QStringList { u"Cannot read text"_s });
        f.verifyUnchanged();
        // Too long to show again in the field: offered empty.
        QCOMPARE(f.prompts.asked, (QStringList { u"source"_s, u"text"_s, u"text"_s }));
    }

    void nothingChosenEndsSilently()
    {
        Fixture f;
        // Four rounds, each using the next source answer: no source, a file dialog cancelled, a
        // text field cancelled, and an empty text confirmed. The text answers are used in the
        // third and fourth rounds.
        f.prompts.sourceAnswers
            = { std::nullopt, ImportSource::File, ImportSource::Text, ImportSource::Text };
        f.prompts.openAnswers = { std::nullopt };
        f.prompts.textAnswers = { std::nullopt, u""_s };
        for (int i = 0; i < 4; ++i) {
            auto task = f.exchange.handleImport();
            // No `endEvent()` is needed, as all answers are queued and nothing is loaded. An empty
            // text must end the import here; if it were offered again, the task would still be
            // waiting.
            QVERIFY(task.isReady());
        }
        QVERIFY(f.host.messages.isEmpty());
        f.verifyUnchanged();
    }

    void importReplacesTheListAndKeepsTheOldOne()
    {
        Fixture f({ u"H1"_s });
        f.importText(shareText(listA));
        QCOMPARE(f.host.messages, QStringList { u"Timer list loaded"_s });
        QCOMPARE(f.host.name, u"A"_s);
        QCOMPARE(f.host.rows, (std::vector { row(90, false, u"a1"_s), row(30, true, u"a2"_s) }));
        // The row that was started belonged to the old list, so none may count as started in the
        // new one.
        QCOMPARE(f.host.startedRow, -1);
        QCOMPARE(f.state.historyNames(), (QStringList { u"Current"_s, u"H1"_s }));
        QVERIFY(!f.prompts.asked.join(u'\n').contains(u"confirm"_s));
        // What follows reads the store, not the state: the new list is current, and the old one is
        // first in the history with its row intact.
        endEvent();
        QCOMPARE(text(f.stored()["current"]["name"]), u"A"_s);
        QCOMPARE(text(f.stored()["history"][0]["timers"]),
            uR"([{"duration":60,"step":true,"name":"c"}])"_s);
    }

    void newNameWithAFullHistoryDropsTheOldest()
    {
        Fixture f({ u"H1"_s, u"H2"_s, u"H3"_s, u"H4"_s });
        f.importText(shareText(listA));
        // The history stays at four: "Current" goes in front, the others move back and "H4" falls
        // out.
        QCOMPARE(f.state.historyNames(), (QStringList { u"Current"_s, u"H1"_s, u"H2"_s, u"H3"_s }));
    }

    void duplicateNameAsksFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("history");
        // Updating the current list replaces it in place, so its old content does not go into the
        // history.
        QTest::newRow("current, OK") << u"Current"_s << true << QStringList { u"H1"_s, u"H2"_s };
        QTest::newRow("current, Cancel")
            << u"Current"_s << false << QStringList { u"H1"_s, u"H2"_s };
        // "H2" leaves the history to become the current list, and the former current list takes
        // the front, so no name appears twice.
        QTest::newRow("history, OK") << u"H2"_s << true << QStringList { u"Current"_s, u"H1"_s };
        QTest::newRow("history, Cancel") << u"H2"_s << false << QStringList { u"H1"_s, u"H2"_s };
    }

    void duplicateNameAsksFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(QStringList, history);
        Fixture f({ u"H1"_s, u"H2"_s });
        f.prompts.confirmAnswers = { ok };
        // The payload has no timers, so an empty list of rows shows that the content was replaced
        // even where the name stays the same.
        f.importText(
            ShareText::encode({ { "listName", name.toStdString() }, { "timers", Json::array() } })
                .value());
        QCOMPARE(f.prompts.asked.filter(u"confirm"_s),
            QStringList { u"confirm: Update \"%1\"? / A timer list with the same name already "
                          u"exists. Do you want to update it?"_s.arg(name) });
        QCOMPARE(f.state.historyNames(), history);
        if (ok) {
            QCOMPARE(f.host.name, name);
            QVERIFY(f.host.rows.empty());
            QCOMPARE(f.host.messages, QStringList { u"Timer list loaded"_s });
        } else {
            f.verifyUnchanged();
            QVERIFY(f.host.messages.isEmpty());
        }
    }

    void namesCompareExactly()
    {
        Fixture f({ u"H1"_s });
        // Only the case differs from "Current", and below only a trailing blank from "H1". Both
        // count as new names, so each import files the list before it in the history.
        f.importText(shareText(R"({"listName":"current","timers":[]})"));
        f.importText(shareText(R"({"listName":"H1 ","timers":[]})"));
        QVERIFY(f.prompts.asked.filter(u"confirm"_s).isEmpty());
        QCOMPARE(f.state.historyNames(), (QStringList { u"current"_s, u"Current"_s, u"H1"_s }));
    }

    void badPayloadChangesNothing_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("message");
        QTest::newRow("no listName")
            << uR"({"name":"Current","timers":[]})"_s
            << uR"(The list's "listName" must be a text, but it is missing)"_s;
        QTest::newRow("listName a number")
            << uR"({"listName":5,"timers":[]})"_s
            << uR"(The list's "listName" must be a text, got number)"_s;
        // Even with a duplicate name nothing is asked.
        QTest::newRow("no timers") << uR"({"listName":"Current"})"_s << u"Data is corrupted"_s;
        QTest::newRow("timers an object")
            << uR"({"listName":"X","timers":{}})"_s << u"Data is corrupted"_s;
        QTest::newRow("timers null")
            << uR"({"listName":"H1","timers":null})"_s << u"Data is corrupted"_s;
    }

    void badPayloadChangesNothing()
    {
        QFETCH(QString, payload);
        QFETCH(QString, message);
        Fixture f({ u"H1"_s });
        // The payload is encoded properly, so reading the text succeeds and the failure can only
        // come from the check of its content.
        f.importText(ShareText::encode(Json::parse(payload.toStdString())).value());
        QCOMPARE(f.host.messages, QStringList { message });
        QVERIFY(f.prompts.asked.filter(u"confirm"_s).isEmpty());
        f.verifyUnchanged();
        QCOMPARE(f.state.historyNames(), QStringList { u"H1"_s });
    }

    // Every failure of an import reaches a Japanese user in Japanese: the
    // sources, the share text or link, the payload and its entries. What the
    // user is shown holds no English sentence (three or more English words
    // in a row).
    void importFailuresSpeakJapanese_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        const auto shared = [](const char *payload) {
            return ShareText::encode(Json::parse(payload)).value().toUtf8();
        };
        Json tooMany = { { "listName", "Too many" }, { "timers", Json::array() } };
        // Counting up to and including the limit gives one timer too many, the smallest list that
        // must be refused.
        for (std::size_t i = 0; i <= CurrentList::maxListTimers; ++i)
            tooMany["timers"].push_back({ { "duration", 1 }, { "step", true }, { "name", "" } });
        const QByteArray tooManyText = ShareText::encode(tooMany).value().toUtf8();

        QTest::newRow("file of noise")
            << u"file"_s << noise(500).toUtf8() << u"ファイルが開けません"_s;
        QTest::newRow("file that is not UTF-8")
            << u"file"_s << QByteArray("\xff\xfe{}") << u"ファイルが開けません"_s;
        QTest::newRow("text of noise")
            << u"text"_s << noise(500).toUtf8() << u"テキストが読み取れません"_s;
        QTest::newRow("link without data")
            << u"text"_s << QByteArray("https://example.com/rudozu?list=1")
            << u"テキストが読み取れません"_s;
        // The link has the right form, so the failure comes from its data and not from its
        // address.
        QTest::newRow("link with a broken payload")
            << u"text"_s << ListExchange::shareLink(u"H4sIAAAA"_s).toUtf8()
            << u"テキストが読み取れません"_s;
        QTest::newRow("no listName") << u"text"_s << shared(R"({"name":"x","timers":[]})")
                                     << u"リスト名（listName）がありません"_s;
        QTest::newRow("listName a number")
            << u"file"_s << QByteArray(R"({"listName":5,"timers":[]})")
            << u"リスト名（listName）がテキストではありません"_s;
        QTest::newRow("no timers")
            << u"text"_s << shared(R"({"listName":"x"})") << u"データが破損しています"_s;
        QTest::newRow("timers not a list")
            << u"file"_s << QByteArray(R"({"listName":"x","timers":"a"})")
            << u"データが破損しています"_s;
        QTest::newRow("too many rows") << u"text"_s << tooManyText << u"データが破損しています"_s;
        // The rows that can be read load; the others keep their defaults.
        QTest::newRow("entry unreadable")
            << u"text"_s << shared(R"({"listName":"x","timers":[3,{"duration":"1"}]})")
            << u"タイマーリストを読み込みました"_s;
    }

    void importFailuresSpeakJapanese()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        LocaleSettings japanese;
        // Set before the import, because the messages are made while it runs. The object stays in
        // scope until the test ends.
        japanese.setLocale(AppLocale::ja);
        Fixture f;
        if (source == u"file")
            f.importFile(content);
        else
            f.importText(QString::fromUtf8(content));
        QCOMPARE(f.host.messages, QStringList { message });
        // Matches a word followed by at least two more, parted by anything but letters: "Cannot
        // read text" matches, a lone "listName" does not. A Japanese letter between two words
        // breaks the row. Static, so the pattern is built once for all rows of the table.
        static const QRegularExpression englishSentence(
            u"[A-Za-z]+(?:[^A-Za-z\\p{L}]+[A-Za-z]+){2,}"_s);
        for (const QString &shown : std::as_const(f.host.messages))
            QVERIFY2(!englishSentence.match(shown).hasMatch(), qPrintable(shown));
    }

    void unreadableEntriesKeepWhatTheRowHad()
    {
        Fixture f;
        // Fields are taken in the order duration, step, name, and the first unreadable one ends
        // the entry. In the third, 20 is kept, but "yes" is no boolean, so the step stays true and
        // the name "Timer 3". In the second, 180.0 is no whole number; the duration looks right
        // only because the default is 180 too, but step and name show that it was refused.
        f.importText(shareText(
            R"({"listName":"A","timers":[{"duration":90,"step":false,"name":"ok"},)"
            R"({"duration":180.0,"step":false,"name":"x"},{"duration":20,"step":"yes","name":"y"},)"
            R"({"duration":99999999999999,"step":false,"name":"z"},3,)"
            R"({"duration":-1,"step":false,"name":"last","extra":[]}]})"));
        QCOMPARE(f.host.messages, QStringList { u"Timer list loaded"_s });
        QCOMPARE(f.host.rows,
            (std::vector { row(90, false, u"ok"_s), row(180, true, u"Timer 2"_s),
                row(20, true, u"Timer 3"_s), row(180, true, u"Timer 4"_s),
                row(180, true, u"Timer 5"_s), row(-1, false, u"last"_s) }));
        // Entries two to five each report one error. The last reports none: -1 is accepted as a
        // duration and the unknown key is ignored.
        QCOMPARE(f.host.rowErrors.size(), 4);
    }

    void thousandsOfTimersImport()
    {
        Fixture f;
        Json payload = { { "listName", "Many" }, { "timers", Json::array() } };
        for (int i = 0; i < 5000; ++i)
            payload["timers"].push_back(
                { { "duration", i }, { "step", i % 2 == 0 }, { "name", std::to_string(i) } });
        f.importText(ShareText::encode(payload).value());
        QCOMPARE(int(f.host.rows.size()), 5000);
        // The last row has an odd number, so its step is false. Checking it shows that neither the
        // end nor the order got lost.
        QCOMPARE(f.host.rows.back(), row(4999, false, u"4999"_s));
        endEvent();
        QCOMPARE(int(f.stored()["current"]["timers"].size()), 5000);
    }

    void listsBeyondTheLimitAreRefused()
    {
        Fixture f;
        Json payload = { { "listName", "Too many" }, { "timers", Json::array() } };
        const Json entry = { { "duration", 1 }, { "step", true }, { "name", "" } };
        // One entry more than allowed. The list must be refused as a whole, not cut down to the
        // limit.
        for (std::size_t i = 0; i <= CurrentList::maxListTimers; ++i)
            payload["timers"].push_back(entry);
        f.importText(ShareText::encode(payload).value());
        QCOMPARE(f.host.messages, QStringList { u"Data is corrupted"_s });
        f.verifyUnchanged();
    }

    void answerAfterTheExchangeWentAwayChangesNothing()
    {
        Fixture f;
        auto exchange = std::make_unique<ListExchange>(f.host, f.state, f.prompts, f.clipboard);
        // Skips the questions for source and text. The name is already taken, so the import has to
        // wait for a confirmation; with a new name there would be nothing left to wait for.
        auto task = exchange->importTimerList(Json::parse(R"({"listName":"Current","timers":[]})"));
        QVERIFY(!task.isReady());
        exchange.reset();
        // The answer is a yes, which would empty the current list if the exchange were still
        // there. After its end the answer must have no effect.
        f.prompts.confirmAnswers = { true };
        f.prompts.answered();
        endEvent();
        QVERIFY(task.isReady());
        f.verifyUnchanged();
    }

    // Lists that arrive from outside

    void listsArrivingWhileLoadingWaitAndComeInOrder()
    {
        Fixture f({}, false);
        // The state is not loaded yet, so nothing may be imported or refused at this point. The
        // second list is broken on purpose, to show that it does not hold up the third.
        f.exchange.receiveList(Json::parse(R"({"listName":"L1","timers":[]})"));
        f.exchange.receiveList(Json::parse(R"({"name":"no listName","timers":[]})"));
        f.exchange.receiveList(
            Json::parse(R"({"listName":"L2","timers":[{"duration":5,"step":true,"name":"x"}]})"));
        QCOMPARE(f.host.name, u"Rudozu"_s);
        QVERIFY(f.host.rows.empty());

        // Has to come before the load that causes the warning. QTest also fails the test if the
        // warning never appears.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"^\\[Rudozu\\] Deep link error: .*listName"_s));
        // Loading brings in the saved list first and then the waiting ones: L1 pushes "Current"
        // into the history, the broken one is refused, and L2 pushes L1 in front of "Current".
        f.state.loadState();
        QCOMPARE(f.host.name, u"L2"_s);
        QCOMPARE(f.host.rows, std::vector { row(5, true, u"x"_s) });
        QCOMPARE(f.state.historyNames(), (QStringList { u"L1"_s, u"Current"_s }));
        // The one refused is told between them.
        QCOMPARE(f.host.messages,
            (QStringList { u"Timer list loaded"_s,
                uR"(The list's "listName" must be a text, but it is missing)"_s,
                u"Timer list loaded"_s }));
    }

    void receivedListWithADuplicateNameAsks()
    {
        Fixture f;
        // The name is taken and no answer is queued, so the question stays open.
        f.exchange.receiveList(Json::parse(R"({"listName":"Current","timers":[]})"));
        QCOMPARE(f.prompts.asked.size(), 1);
        // A second list waits for the first one's answer.
        f.exchange.receiveList(Json::parse(R"({"listName":"Next","timers":[]})"));
        QCOMPARE(f.prompts.asked.size(), 1);
        // Refusing the first list must still let the second one in. It has a new name, so it
        // imports without another question.
        f.prompts.confirmAnswers = { false };
        f.prompts.answered();
        endEvent();
        QCOMPARE(f.host.name, u"Next"_s);
        QCOMPARE(f.state.historyNames(), QStringList { u"Current"_s });
    }

    // Another implementation of the format: Python's standard library.

    void pythonShareTextImports()
    {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        QProcess process;
        // The script's lines start at the left margin, because Python would take indentation as an
        // error. In the raw string the two backslashes reach Python as written, where they mean
        // one, the same as in the expected name below.
        process.start(python, { u"-c"_s, uR"(
import base64, gzip, json, sys
payload = {"listName": "日本語のリスト", "timers": [
    {"duration": 125, "step": True, "name": "タイマー 1"},
    {"duration": 5999, "step": False, "name": "emoji 🍵 'quoted' \\ / é"}]}
text = json.dumps(payload, separators=(",", ":"), ensure_ascii=False)
sys.stdout.write(base64.b64encode(gzip.compress(text.encode("utf-8"))).decode("ascii"))
)"_s });
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        Fixture f;
        // Compares the imported list rather than the share text, since two gzip writers may pack
        // the same content into different bytes.
        f.importText(QString::fromLatin1(process.readAllStandardOutput()));
        QCOMPARE(f.host.messages, QStringList { u"Timer list loaded"_s });
        QCOMPARE(f.host.name, u"日本語のリスト"_s);
        QCOMPARE(f.host.rows,
            (std::vector {
                row(125, true, u"タイマー 1"_s), row(5999, false, u"emoji 🍵 'quoted' \\ / é"_s) }));
    }

    void ourShareTextDecodesInPython()
    {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        const Json payload = ListExchange::exportPayload(u"日本語のリスト"_s,
            { row(125, true, u"タイマー 1"_s), row(0, false, u"\"x\" \\ é"_s) });
        QProcess process;
        // With `validate=True` Python refuses letters outside the Base64 alphabet instead of
        // skipping them. The compact separators and unescaped letters match what `dump()` writes,
        // and both sides keep the key order, so the two texts can be compared directly.
        process.start(python, { u"-c"_s, uR"(
import base64, gzip, json, sys
data = base64.b64decode(sys.stdin.read(), validate=True)
obj = json.loads(gzip.decompress(data).decode("utf-8"))
sys.stdout.buffer.write(json.dumps(obj, separators=(",", ":"), ensure_ascii=False).encode("utf-8"))
)"_s });
        process.write(ShareText::encode(payload).value().toLatin1());
        // The script reads its input to the end, so without closing the channel it would wait for
        // more and `waitForFinished()` would time out.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromStdString(payload.dump()));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestListExchange)
#include "tst_listexchange.moc"
