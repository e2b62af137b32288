// The program's texts as the catalogue gives them: English as written in the
// sources, Japanese through the catalogue embedded in the program.

#include "applocale.h"
#include "localesettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// One text of the catalogue, with its argument filled in as the code does.
QString shown(const QByteArray &context, const QByteArray &source, const QByteArray &key,
    const QVariant &argument)
{
    // The key is passed as Qt's disambiguation, so context, source and key together pick the
    // entry. If none matches, translate() returns the source text, which is how English appears.
    const QString text = QCoreApplication::translate(context, source, key);
    // An invalid QVariant means that the text takes no argument. A QString makes a valid one even
    // when empty, so its placeholder is still filled.
    if (!argument.isValid())
        return text;
    if (argument.typeId() == QMetaType::Int)
        return text.arg(argument.toInt());
    // QString::arg() prints a warning when there is no placeholder, as in the Japanese text for
    // "listName not a text".
    return text.contains(u"%1"_s) ? text.arg(argument.toString()) : text;
}

// One message element of the .ts file, with the name of the context it stands in.
struct CatalogueEntry
{
    QString context;
    QString source;
    // Taken from the comment element, which holds the disambiguation that shown() passes as key.
    QString key;
    QString translation;
    // Stays true for a message without any translation element; such an entry is caught by its
    // empty translation instead.
    bool finished = true;
};

// Reads the XML as a flat stream and keeps the latest context name for the messages that follow
// it. A file that cannot be opened or is malformed gives an empty list, which the caller has to
// rule out.
QList<CatalogueEntry> readCatalogue(const QString &path)
{
    QList<CatalogueEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "name"_L1) {
            context = xml.readElementText();
        } else if (xml.name() == "message"_L1) {
            // The entry is added at the opening tag and filled in by the elements after it through
            // last(), so message must come before source, comment and translation.
            entries.append({ context, {}, {}, {} });
        } else if (xml.name() == "source"_L1) {
            entries.last().source = xml.readElementText();
        } else if (xml.name() == "comment"_L1) {
            entries.last().key = xml.readElementText();
        } else if (xml.name() == "translation"_L1) {
            // The attributes have to be read first: readElementText() moves on to the closing tag,
            // which has none. A type such as "unfinished" marks an entry that is not done.
            entries.last().finished = xml.attributes().value("type"_L1).isEmpty();
            entries.last().translation = xml.readElementText();
        }
    }
    // atEnd() is also true after a parse error, so without this check a damaged file would pass as
    // a shorter catalogue.
    return xml.hasError() ? QList<CatalogueEntry>() : entries;
}

} // namespace

// Looks at the translations from two sides: chosen texts through the translator in use, and all
// entries of the .ts file read as XML. The last test swaps the embedded catalogue for one that
// does not load.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
    void everyEntryIsTranslated();
    void withoutCatalogueTextsStayEnglish();
};

// Texts where a slip is easy: full-width punctuation, the texts that are the
// same in both languages, one English word with two meanings, the
// application's name, which differs between the languages, and the texts
// with a name, a number or a time in them.
void TestTranslations::texts_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");

    // Turns plain literals into the column types; the values must be streamed in the order in
    // which the columns were added.
    const auto row
        = [](const char *name, const char *context, const char *source, const char *key,
              const QVariant &argument, const QString &english, const QString &japanese) {
              QTest::newRow(name) << QByteArray(context) << QByteArray(source) << QByteArray(key)
                                  << argument << english << japanese;
          };
    const QVariant none;

    // The escapes are the ideographic full stop and the full-width question mark; an ASCII mark in
    // the catalogue fails the row.
    row("update content", "ListExchange",
        "A timer list with the same name already exists. Do you want to update it?",
        "dialog.update.content", none,
        u"A timer list with the same name already exists. Do you want to update it?"_s,
        u"同じ名前のタイマーリストが既に存在します\u3002更新しますか\uFF1F"_s);
    row("delete content", "SavedState", "Are you sure you want to delete this timer list?",
        "dialog.delete.content", none, u"Are you sure you want to delete this timer list?"_s,
        u"このタイマーリストを削除してもよろしいですか\uFF1F"_s);
    row("export description", "ExportDialog", "Copy this text or save it to a file",
        "export.description", none, u"Copy this text or save it to a file"_s,
        u"このテキストをコピーするか\u3001ファイルに保存してください"_s);
    row("ok", "ConfirmDialog", "OK", "common.ok", none, u"OK"_s, u"OK"_s);
    row("tutorial start", "TutorialOverlay", "START!", "tutorial.start", none, u"START!"_s,
        u"START!"_s);
    row("tutorial skip", "TutorialOverlay", "SKIP", "tutorial.skip", none, u"SKIP"_s,
        u"スキップ"_s);
    row("window title", "MainApp", "Vuzozaz", "appName", none, u"Vuzozaz"_s, u"Rudozu"_s);
    row("window title while waiting", "MainController", "Waiting: %1", "window.waiting",
        u"Read"_s, u"Waiting: Read"_s, u"待機中\uFF1ARead"_s);
    // Same source and key as the window title but another context, so this is an entry of its own
    // that can go wrong alone.
    row("drawer title", "AppDrawer", "Vuzozaz", "appName", none, u"Vuzozaz"_s, u"Rudozu"_s);
    row("list new", "AppDrawer", "Create New List", "list.new_", none, u"Create New List"_s,
        u"新規リストを作成"_s);
    row("timer delete", "TimerRowDelegate", "Delete", "timer.delete", none, u"Delete"_s, u"削除"_s);
    row("import title", "DialogPrompts", "Load Timer List", "import.title", none,
        u"Load Timer List"_s, u"タイマーリストを読み込む"_s);
    row("common import", "AppDrawer", "Import", "common.import", none, u"Import"_s, u"読み込む"_s);
    row("common export", "AppDrawer", "Export", "common.export", none, u"Export"_s, u"保存する"_s);
    row("import error", "ListExchange", "Cannot read text", "import.error.cannotReadText", none,
        u"Cannot read text"_s, u"テキストが読み取れません"_s);
    row("notification", "ChainPolicy", "Timer Complete", "notification.timerComplete", none,
        u"Timer Complete"_s, u"タイマー完了"_s);
    // "Stop" on the start button and on a notification are two entries.
    row("stop, button", "StartButton", "Stop", "timer.stop", none, u"Stop"_s, u"停止"_s);
    row("stop, notification", "ChainPolicy", "Stop", "notification.stop", none, u"Stop"_s,
        u"停止"_s);

    // The argument is an int here, so shown() takes its number branch.
    row("default name, ordinary space", "TimerRow", "Timer %1", "timer.defaultName", 12,
        u"Timer 12"_s, u"タイマー 12"_s);
    row("timer name too long", "NameModel", "Exceeds %1 characters", "timer.name.error.tooLong", 50,
        u"Exceeds 50 characters"_s, u"50文字を超えています"_s);
    // Differs from the row above by its key alone, with the same context and source, so both rows
    // depend on the disambiguation being passed.
    row("list name too long", "NameModel", "Exceeds %1 characters", "list.nameError.tooLong", 16,
        u"Exceeds 16 characters"_s, u"16文字を超えています"_s);
    row("update title", "ListExchange", "Update \"%1\"?", "dialog.update.title", u"朝"_s,
        u"Update \"朝\"?"_s, u"\u300C朝\u300Dを更新"_s);
    // The name goes in unchanged: no escaping of quotes or brackets, and a
    // "%1" in it is not a placeholder.
    row("delete title, tricky name", "SavedState", "Delete \"%1\"?", "dialog.delete.title",
        u"a \"b\" 「c」 %1"_s, u"Delete \"a \"b\" 「c」 %1\"?"_s, u"「a \"b\" 「c」 %1」を削除"_s);
    row("delete title, empty name", "SavedState", "Delete \"%1\"?", "dialog.delete.title",
        QString(u""_s), u"Delete \"\"?"_s, u"「」を削除"_s);
    row("history entry's delete button", "AppDrawer", "Delete \"%1\"", "list.deleteNamed", u"朝"_s,
        u"Delete \"朝\""_s, u"\u300C朝\u300Dを削除"_s);
    // The source has typographic quotes; translate() takes it as UTF-8, and it must match the
    // catalogue's source exactly to be found.
    row("removed, named", "RowRemoval", "“%1” removed", "messages.namedTimerRemoved", u"Tea"_s,
        u"\u201cTea\u201d removed"_s, u"\u300CTea\u300Dを削除しました"_s);
    row("left the history", "MainController", "“%1” left the history", "messages.leftHistory",
        u"朝"_s, u"\u201c朝\u201d left the history"_s, u"\u300C朝\u300Dが履歴から外れました"_s);
    // The Japanese text names no type.
    row("listName not a text", "ListExchange", "The list's \"listName\" must be a text, got %1",
        "import.error.listNameNotText", u"number"_s,
        uR"(The list's "listName" must be a text, got number)"_s,
        u"リスト名（listName）がテキストではありません"_s);
    row("finished", "ChainSummary", "Finished %1", "totals.finished", u"14:32"_s,
        u"Finished 14:32"_s, u"完了 14:32"_s);
}

void TestTranslations::texts()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, key);
    QFETCH(QVariant, argument);
    QFETCH(QString, english);
    QFETCH(QString, japanese);

    LocaleSettings locale;
    locale.setLocale(AppLocale::en);
    QCOMPARE(shown(context, source, key, argument), english);
    locale.setLocale(AppLocale::ja);
    QCOMPARE(shown(context, source, key, argument), japanese);
    // Going back shows that the Japanese texts are dropped again when the language changes.
    locale.setLocale(AppLocale::en);
    QCOMPARE(shown(context, source, key, argument), english);
}

// Guards against a Japanese text left as (or copied from) English, and
// against a translation that lost the place of a name, a number or a time.
void TestTranslations::everyEntryIsTranslated()
{
    // The macro must expand to a string literal, the path of the .ts file. This test reads that
    // file and not the embedded catalogue.
    const QList<CatalogueEntry> entries = readCatalogue(QStringLiteral(RUDOZU_TS_JA));
    // An unreadable file gives an empty list, and the loop below would then pass without checking
    // anything.
    QVERIFY(entries.size() > 100);
    // Matched by key alone, so a listed key is exempt in whatever context it appears.
    const QSet<QString> sameInBoth { u"common.ok"_s, u"tutorial.start"_s, u"tutorial.step"_s,
        u"settings.copyright"_s };
    const QSet<QString> withoutArgument { u"import.error.listNameNotText"_s };
    static const QRegularExpression placeholder(u"%\\d"_s);
    // Sorted because a translation may change the order: "%1 of %2" and a text with %2 first both
    // give %1, %2. Repeats are kept, so a placeholder used twice must appear twice in both.
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found.append(match.next().captured());
        found.sort();
        return found;
    };
    for (const CatalogueEntry &entry : entries) {
        const QString where = entry.context + u' ' + entry.key;
        QVERIFY2(!entry.key.isEmpty(), qPrintable(where + u' ' + entry.source));
        QVERIFY2(entry.finished && !entry.translation.isEmpty(), qPrintable(where));
        // Works in both directions: an unlisted text equal to its source fails, and so does a
        // listed one that differs. Translating a listed text therefore means taking its key out of
        // the set.
        QVERIFY2((entry.translation == entry.source) == sameInBoth.contains(entry.key),
            qPrintable(where));
        if (!withoutArgument.contains(entry.key)) {
            QVERIFY2(
                placeholders(entry.translation) == placeholders(entry.source), qPrintable(where));
        }
    }
}

// The Japanese catalogue is embedded; a build that lost it, or a damaged one,
// shows the English source texts rather than empty labels.
void TestTranslations::withoutCatalogueTextsStayEnglish()
{
    QVERIFY(LocaleSettings::loadCatalogue(AppLocale::ja));
    // English has no catalogue to load, since its texts are the sources themselves.
    QVERIFY(!LocaleSettings::loadCatalogue(AppLocale::en));

    QTemporaryFile damaged;
    QVERIFY(damaged.open());
    QVERIFY(damaged.write("\x3c\xb8\x64\x18 not a catalogue") > 0);
    // Closing writes the buffered bytes out before load() opens the file by name; the file itself
    // stays until damaged is destroyed.
    damaged.close();
    auto unreadable = std::make_shared<QTranslator>();
    QVERIFY(!unreadable->load(damaged.fileName()));

    // Set before the LocaleSettings below is created, so its switch to Japanese meets the
    // translator that failed to load.
    LocaleSettings::replaceCatalogue(AppLocale::ja, unreadable);
    {
        LocaleSettings locale;
        locale.setLocale(AppLocale::ja);
        // The lookup falls back to "Timer %1", and the argument is still filled in.
        QCOMPARE(shown("TimerRow", "Timer %1", "timer.defaultName", 3), u"Timer 3"_s);
        QCOMPARE(shown("ListExchange", "Update \"%1\"?", "dialog.update.title", u"Tea"_s),
            u"Update \"Tea\"?"_s);
    }
    // The replacement was made through a static function and does not end with the block above, so
    // it is taken back here.
    LocaleSettings::replaceCatalogue(AppLocale::ja, nullptr);
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
