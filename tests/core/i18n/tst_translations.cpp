#include "applocale.h"
#include "translations.h"

#include <QSet>
#include <QTemporaryFile>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Reaches one text through the typed tree, as the screens do.
using TypedText = std::function<QString(const Translations &)>;
Q_DECLARE_METATYPE(TypedText)

namespace {

const Translations &table(AppLocale locale)
{
    static const auto english = AppLocales::buildSync(AppLocale::en);
    static const auto japanese = AppLocales::buildSync(AppLocale::ja);
    return locale == AppLocale::ja ? *japanese : *english;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainTexts_data();
    void plainTexts();
    void parameterisedTexts_data();
    void parameterisedTexts();
    void bothTablesHaveEveryText();
    void withoutCatalogueTextsStayEnglish();
    void flatMapFunction_data();
    void flatMapFunction();
};

// Texts where a slip is easy: full-width punctuation, the texts that are the
// same in both languages, members renamed around C++ keywords, and the
// application's name, which differs between the tables.
void TestTranslations::plainTexts_data()
{
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<TypedText>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, AppLocale locale, TypedText typed, const QString &key,
                         const QString &expected) {
        QTest::newRow(name) << locale << typed << key << expected;
    };
    using enum AppLocale;

    row(
        "ja update content", ja, [](auto &tr) { return tr.dialog.update.content; },
        u"dialog.update.content"_s,
        u"同じ名前のタイマーリストが既に存在します\u3002更新しますか\uFF1F"_s);
    row(
        "ja delete content", ja, [](auto &tr) { return tr.dialog.delete_.content; },
        u"dialog.delete.content"_s, u"このタイマーリストを削除してもよろしいですか\uFF1F"_s);
    row(
        "ja export description", ja, [](auto &tr) { return tr.export_.description; },
        u"export.description"_s, u"このテキストをコピーするか\u3001ファイルに保存してください"_s);
    row(
        "en update content", en, [](auto &tr) { return tr.dialog.update.content; },
        u"dialog.update.content"_s,
        u"A timer list with the same name already exists. Do you want to update it?"_s);
    row(
        "en ok", en, [](auto &tr) { return tr.common.ok; }, u"common.ok"_s, u"OK"_s);
    row(
        "ja ok", ja, [](auto &tr) { return tr.common.ok; }, u"common.ok"_s, u"OK"_s);
    row(
        "en start", en, [](auto &tr) { return tr.tutorial.start; }, u"tutorial.start"_s,
        u"START!"_s);
    row(
        "ja start", ja, [](auto &tr) { return tr.tutorial.start; }, u"tutorial.start"_s,
        u"START!"_s);
    row(
        "en appName", en, [](auto &tr) { return tr.appName; }, u"appName"_s, u"Vuzozaz"_s);
    row(
        "ja appName", ja, [](auto &tr) { return tr.appName; }, u"appName"_s, u"Rudozu"_s);
    row(
        "en list new", en, [](auto &tr) { return tr.list.new_; }, u"list.new_"_s,
        u"Create New List"_s);
    row(
        "en timer delete", en, [](auto &tr) { return tr.timer.delete_; }, u"timer.delete"_s,
        u"Delete"_s);
    row(
        "ja timer delete", ja, [](auto &tr) { return tr.timer.delete_; }, u"timer.delete"_s,
        u"削除"_s);
    row(
        "en import title", en, [](auto &tr) { return tr.import_.title; }, u"import.title"_s,
        u"Load Timer List"_s);
    row(
        "en common import", en, [](auto &tr) { return tr.common.import_; }, u"common.import"_s,
        u"Import"_s);
    row(
        "ja common export", ja, [](auto &tr) { return tr.common.export_; }, u"common.export"_s,
        u"保存する"_s);
    row(
        "en import error", en, [](auto &tr) { return tr.import_.error.cannotReadText; },
        u"import.error.cannotReadText"_s, u"Cannot read text"_s);
    row(
        "en notification", en, [](auto &tr) { return tr.notification.timerComplete; },
        u"notification.timerComplete"_s, u"Timer Complete"_s);
}

void TestTranslations::plainTexts()
{
    QFETCH(AppLocale, locale);
    QFETCH(TypedText, typed);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const Translations &tr = table(locale);
    QCOMPARE(typed(tr), expected);
    const auto byKey = tr.flatMapFunction(key);
    QVERIFY(byKey);
    QCOMPARE(std::get<QString>(*byKey), expected);
}

void TestTranslations::parameterisedTexts_data()
{
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<TypedText>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, AppLocale locale, TypedText typed, const QString &key,
                         const QVariant &argument, const QString &expected) {
        QTest::newRow(name) << locale << typed << key << argument << expected;
    };
    using enum AppLocale;

    row(
        "en default name", en, [](auto &tr) { return tr.timer.defaultName(12); },
        u"timer.defaultName"_s, QVariant(12), u"Timer 12"_s);
    row(
        "ja default name, ordinary space", ja, [](auto &tr) { return tr.timer.defaultName(12); },
        u"timer.defaultName"_s, QVariant(12), u"タイマー 12"_s);
    row(
        "en timer name too long", en, [](auto &tr) { return tr.timer.name.error.tooLong(50); },
        u"timer.name.error.tooLong"_s, QVariant(50), u"Exceeds 50 characters"_s);
    row(
        "ja timer name too long", ja, [](auto &tr) { return tr.timer.name.error.tooLong(50); },
        u"timer.name.error.tooLong"_s, QVariant(50), u"50文字を超えています"_s);
    row(
        "en list name too long", en, [](auto &tr) { return tr.list.nameError.tooLong(16); },
        u"list.nameError.tooLong"_s, QVariant(16), u"Exceeds 16 characters"_s);
    row(
        "ja list name too long", ja, [](auto &tr) { return tr.list.nameError.tooLong(16); },
        u"list.nameError.tooLong"_s, QVariant(16), u"16文字を超えています"_s);
    row(
        "en update title", en, [](auto &tr) { return tr.dialog.update.title(u"Morning"_s); },
        u"dialog.update.title"_s, QVariant(u"Morning"_s), u"Update \"Morning\"?"_s);
    row(
        "ja update title", ja, [](auto &tr) { return tr.dialog.update.title(u"朝"_s); },
        u"dialog.update.title"_s, QVariant(u"朝"_s), u"\u300C朝\u300Dを更新"_s);

    // The name goes in unchanged: no escaping of quotes or brackets, and a
    // "%1" in it is not a placeholder.
    const QString tricky = u"a \"b\" 「c」 %1"_s;
    row(
        "en delete title, tricky name", en,
        [tricky](auto &tr) { return tr.dialog.delete_.title(tricky); }, u"dialog.delete.title"_s,
        QVariant(tricky), u"Delete \"a \"b\" 「c」 %1\"?"_s);
    row(
        "ja delete title, tricky name", ja,
        [tricky](auto &tr) { return tr.dialog.delete_.title(tricky); }, u"dialog.delete.title"_s,
        QVariant(tricky), u"「a \"b\" 「c」 %1」を削除"_s);
    row(
        "en delete title, empty name", en,
        [](auto &tr) { return tr.dialog.delete_.title(QString()); }, u"dialog.delete.title"_s,
        QVariant(QString()), u"Delete \"\"?"_s);
    row(
        "en history entry's delete button", en,
        [](auto &tr) { return tr.list.deleteNamed(u"Morning"_s); }, u"list.deleteNamed"_s,
        QVariant(u"Morning"_s), u"Delete \"Morning\""_s);
    row(
        "ja history entry's delete button", ja,
        [](auto &tr) { return tr.list.deleteNamed(u"朝"_s); }, u"list.deleteNamed"_s,
        QVariant(u"朝"_s), u"\u300C朝\u300Dを削除"_s);
    row(
        "en removed, named", en, [](auto &tr) { return tr.messages.namedTimerRemoved(u"Tea"_s); },
        u"messages.namedTimerRemoved"_s, QVariant(u"Tea"_s), u"\u201cTea\u201d removed"_s);
    row(
        "ja removed, named", ja, [](auto &tr) { return tr.messages.namedTimerRemoved(u"Tea"_s); },
        u"messages.namedTimerRemoved"_s, QVariant(u"Tea"_s), u"\u300CTea\u300Dを削除しました"_s);
    row(
        "en left the history", en, [](auto &tr) { return tr.messages.leftHistory(u"Morning"_s); },
        u"messages.leftHistory"_s, QVariant(u"Morning"_s),
        u"\u201cMorning\u201d left the history"_s);
    row(
        "ja left the history", ja, [](auto &tr) { return tr.messages.leftHistory(u"朝"_s); },
        u"messages.leftHistory"_s, QVariant(u"朝"_s), u"\u300C朝\u300Dが履歴から外れました"_s);
    row(
        "en listName not a text", en,
        [](auto &tr) { return tr.import_.error.listNameNotText(u"number"_s); },
        u"import.error.listNameNotText"_s, QVariant(u"number"_s),
        uR"(The list's "listName" must be a text, got number)"_s);
    row(
        "ja listName not a text", ja,
        [](auto &tr) { return tr.import_.error.listNameNotText(u"number"_s); },
        u"import.error.listNameNotText"_s, QVariant(u"number"_s),
        u"リスト名（listName）がテキストではありません"_s);
    row(
        "en finished", en, [](auto &tr) { return tr.totals.finished(u"14:32"_s); },
        u"totals.finished"_s, QVariant(u"14:32"_s), u"Finished 14:32"_s);
    row(
        "ja finished", ja, [](auto &tr) { return tr.totals.finished(u"14:32"_s); },
        u"totals.finished"_s, QVariant(u"14:32"_s), u"完了 14:32"_s);
}

void TestTranslations::parameterisedTexts()
{
    QFETCH(AppLocale, locale);
    QFETCH(TypedText, typed);
    QFETCH(QString, key);
    QFETCH(QVariant, argument);
    QFETCH(QString, expected);

    const Translations &tr = table(locale);
    QCOMPARE(typed(tr), expected);
    const auto byKey = tr.flatMapFunction(key);
    QVERIFY(byKey);
    const auto *make = std::get_if<Translations::TextFunction>(&*byKey);
    QVERIFY(make);
    QCOMPARE((*make)(argument), expected);
}

// Guards against a key missing from the by-key list and against a Japanese
// text left as (or copied from) English.
void TestTranslations::bothTablesHaveEveryText()
{
    const QStringList &keys = Translations::keys();
    QCOMPARE(keys.size(), 104);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());

    const QSet<QString> sameInBoth { u"common.ok"_s, u"tutorial.start"_s };
    const Translations &english = table(AppLocale::en);
    const Translations &japanese = table(AppLocale::ja);
    for (const QString &key : keys) {
        const auto en = english.flatMapFunction(key);
        const auto ja = japanese.flatMapFunction(key);
        QVERIFY2(en && ja, qPrintable(key));
        QCOMPARE(en->index(), ja->index());
        if (const auto *enText = std::get_if<QString>(&*en)) {
            const QString &jaText = std::get<QString>(*ja);
            QVERIFY2(!enText->isEmpty() && !jaText.isEmpty(), qPrintable(key));
            QVERIFY2((*enText == jaText) == sameInBoth.contains(key), qPrintable(key));
        }
    }
}

// The Japanese catalogue is embedded; a build that lost it, or a damaged one,
// shows the English source texts rather than empty labels.
void TestTranslations::withoutCatalogueTextsStayEnglish()
{
    QVERIFY(loadCatalogue(AppLocale::ja));
    QVERIFY(!loadCatalogue(AppLocale::en));

    QTemporaryFile damaged;
    QVERIFY(damaged.open());
    QVERIFY(damaged.write("\x3c\xb8\x64\x18 not a catalogue") > 0);
    damaged.close();
    auto unreadable = std::make_shared<QTranslator>();
    QVERIFY(!unreadable->load(damaged.fileName()));

    const Translations &english = table(AppLocale::en);
    for (const auto &catalogue :
        { std::shared_ptr<const QTranslator>(), std::shared_ptr<const QTranslator>(unreadable) }) {
        const Translations texts = makeTranslations(AppLocale::ja, catalogue);
        for (const QString &key : Translations::keys()) {
            const auto en = english.flatMapFunction(key);
            const auto fallback = texts.flatMapFunction(key);
            QVERIFY2(en && fallback, qPrintable(key));
            if (const auto *enText = std::get_if<QString>(&*en))
                QCOMPARE(std::get<QString>(*fallback), *enText);
        }
        QCOMPARE(texts.timer.defaultName(3), u"Timer 3"_s);
        QCOMPARE(texts.dialog.update.title(u"Tea"_s), u"Update \"Tea\"?"_s);
    }
}

void TestTranslations::flatMapFunction_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // null: the key is not in the table

    QTest::newRow("list.new_") << u"list.new_"_s << u"Create New List"_s;
    QTest::newRow("list.new") << u"list.new"_s << QString();
    QTest::newRow("member name, not key") << u"dialog.delete_.content"_s << QString();
    QTest::newRow("group") << u"timer.setting"_s << QString();
    QTest::newRow("past a text") << u"timer.setting.title.x"_s << QString();
    QTest::newRow("case differs") << u"Timer.Setting.Title"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("keyword key") << u"dialog.delete.content"_s
                                 << u"Are you sure you want to delete this timer list?"_s;
}

void TestTranslations::flatMapFunction()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const auto found = table(AppLocale::en).flatMapFunction(key);
    if (expected.isNull()) {
        QVERIFY(!found);
    } else {
        QVERIFY(found);
        QCOMPARE(std::get<QString>(*found), expected);
    }
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
