/*
 * Checks how one language tag, and then a list of preferred languages, is mapped to the two
 * locales the program has, Japanese and English. Two slots take their cases from a data table: Qt
 * Test runs the slot ending in `_data` first, then the slot of the same name once per row, and
 * QFETCH picks the columns up by name. The list cases rest on the tag cases, since the first entry
 * is judged like a single tag. The last slot compares fixed values and needs no table.
 */
#include "applocale.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAppLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromLanguageTag_data();
    void fromLanguageTag();
    void onlyTheFirstPreferredLanguageCounts_data();
    void onlyTheFirstPreferredLanguageCounts();
    void languageCodes();
};

void TestAppLocale::fromLanguageTag_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<AppLocale>("expected");

    QTest::newRow("ja") << u"ja"_s << AppLocale::ja;
    QTest::newRow("ja-JP") << u"ja-JP"_s << AppLocale::ja;
    QTest::newRow("ja-Jpan-JP") << u"ja-Jpan-JP"_s << AppLocale::ja;
    // The language part alone decides: Japanese in the US is ja, just as en-JP further down stays
    // en.
    QTest::newRow("ja-US") << u"ja-US"_s << AppLocale::ja;
    QTest::newRow("upper case JA-jp") << u"JA-jp"_s << AppLocale::ja;
    QTest::newRow("POSIX ja_JP.UTF-8") << u"ja_JP.UTF-8"_s << AppLocale::ja;
    QTest::newRow("en") << u"en"_s << AppLocale::en;
    QTest::newRow("en-US") << u"en-US"_s << AppLocale::en;
    QTest::newRow("en-GB") << u"en-GB"_s << AppLocale::en;
    // From here on, a language that is neither Japanese nor English falls back to en.
    QTest::newRow("fr-FR") << u"fr-FR"_s << AppLocale::en;
    QTest::newRow("zh-Hans-CN") << u"zh-Hans-CN"_s << AppLocale::en;
    QTest::newRow("ko") << u"ko"_s << AppLocale::en;
    QTest::newRow("region JP only: en-JP") << u"en-JP"_s << AppLocale::en;
    QTest::newRow("script Jpan only: und-Jpan") << u"und-Jpan"_s << AppLocale::en;
    QTest::newRow("empty") << QString() << AppLocale::en;
    QTest::newRow("C") << u"C"_s << AppLocale::en;
    QTest::newRow("garbage") << u"%%garbage!!"_s << AppLocale::en;
    // The whole first part has to be "ja"; a test for the prefix would take "jav" for Japanese.
    QTest::newRow("starts with ja: jav") << u"jav"_s << AppLocale::en;
    QTest::newRow("leading separator: -ja") << u"-ja"_s << AppLocale::en;
    // Unlike "-" and "_", a space ends no language part.
    QTest::newRow("space: ja JP") << u"ja JP"_s << AppLocale::en;
}

void TestAppLocale::fromLanguageTag()
{
    QFETCH(QString, tag);
    QFETCH(AppLocale, expected);
    QCOMPARE(AppLocales::fromLanguageTag(tag), expected);
}

void TestAppLocale::onlyTheFirstPreferredLanguageCounts_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<AppLocale>("expected");

    QTest::newRow("none") << QStringList() << AppLocale::en;
    QTest::newRow("Japanese first") << QStringList { u"ja-JP"_s, u"en-US"_s } << AppLocale::ja;
    QTest::newRow("Japanese second") << QStringList { u"en-US"_s, u"ja-JP"_s } << AppLocale::en;
    // An empty first tag still counts as the first choice, so the "ja" behind it is not reached.
    QTest::newRow("unreadable first") << QStringList { QString(), u"ja"_s } << AppLocale::en;
}

void TestAppLocale::onlyTheFirstPreferredLanguageCounts()
{
    QFETCH(QStringList, languages);
    QFETCH(AppLocale, expected);
    QCOMPARE(AppLocales::fromPreferredLanguages(languages), expected);
}

void TestAppLocale::languageCodes()
{
    QCOMPARE(AppLocales::baseLocale, AppLocale::en);
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(AppLocales::supportedLocales(), (QList<AppLocale> { AppLocale::en, AppLocale::ja }));
    QCOMPARE(AppLocales::languageCode(AppLocale::en), u"en"_s);
    QCOMPARE(AppLocales::languageCode(AppLocale::ja), u"ja"_s);
}

QTEST_GUILESS_MAIN(TestAppLocale)
#include "tst_applocale.moc"
