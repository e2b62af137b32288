#include "localesettings.h"
#include "appstrings.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qmlReadsTheCurrentTable();
    void theSingletonOutlivesTheEngine();
    void anEngineWithoutProvidedStringsHasItsOwn();
};

void TestStrings::qmlReadsTheCurrentTable()
{
    LocaleSettings locale;
    locale.setLocale(AppLocale::en);
    AppStrings strings(locale, nullptr);
    QQmlEngine engine;
    AppStrings::provide(engine, &strings);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Rudozu
        QtObject {
            property string settingTitle: Strings.tr.timer.setting.title
            property string deleteContent: Strings.tr.dialog.delete.content
            // Strings.tr.import.title would parse, but make the lexer
            // read every later number in the file as a version number.
            property string importTitle: Strings.tr["import"].title
            property string newList: Strings.tr.list.new_
            property bool noDeleteTitle: Strings.tr.dialog.delete.title === undefined
            property string language: Strings.language
            property string timerName: Strings.defaultTimerName(12)
            property string timerTooLong: Strings.timerNameTooLong(50)
            property string listTooLong: Strings.listNameTooLong(16)
            property string updateTitle: Strings.updateTitle("L")
            property string deleteTitle: Strings.deleteTitle("L")
        }
    )",
        QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));

    const auto read = [&](const char *name) { return view->property(name).toString(); };
    QCOMPARE(read("settingTitle"), u"Set Timer"_s);
    QCOMPARE(read("deleteContent"), u"Are you sure you want to delete this timer list?"_s);
    QCOMPARE(read("importTitle"), u"Load Timer List"_s);
    QCOMPARE(read("newList"), u"Create New List"_s);
    QVERIFY(view->property("noDeleteTitle").toBool());
    QCOMPARE(read("language"), u"en"_s);
    QCOMPARE(read("timerName"), u"Timer 12"_s);
    QCOMPARE(read("timerTooLong"), u"Exceeds 50 characters"_s);
    QCOMPARE(read("listTooLong"), u"Exceeds 16 characters"_s);
    QCOMPARE(read("updateTitle"), u"Update \"L\"?"_s);
    QCOMPARE(read("deleteTitle"), u"Delete \"L\"?"_s);

    // Bindings on the texts follow a change of locale.
    QSignalSpy trChanged(&strings, &AppStrings::trChanged);
    locale.setLocale(AppLocale::ja);
    QCOMPARE(trChanged.size(), 1);
    QCOMPARE(read("settingTitle"), u"タイマーを設定"_s);
    QCOMPARE(read("importTitle"), u"タイマーリストを読み込む"_s);
    QCOMPARE(read("newList"), u"新規リストを作成"_s);
    QCOMPARE(read("language"), u"ja"_s);
    QCOMPARE(strings.deleteTitle(u"L"_s), u"「L」を削除"_s);
}

void TestStrings::theSingletonOutlivesTheEngine()
{
    LocaleSettings locale;
    AppStrings provided(locale, nullptr);
    QPointer<QObject> strings;
    {
        QQmlEngine engine;
        AppStrings::provide(engine, &provided);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nimport Rudozu\nQtObject { property var strings: Strings }", QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        strings = view->property("strings").value<QObject *>();
        QCOMPARE(strings.data(), &provided);
        QCOMPARE(AppStrings::of(&engine), &provided);
    }
    QVERIFY(strings);
    QCOMPARE(provided.language(), u"en"_s);
}

void TestStrings::anEngineWithoutProvidedStringsHasItsOwn()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Rudozu\nQtObject { property string title: "
                      "Strings.tr.timer.setting.title }",
        QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("title").toString(), u"Set Timer"_s);
    QVERIFY(AppStrings::of(&engine));
    QCOMPARE(AppStrings::of(&engine)->language(), u"en"_s);
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_appstrings.moc"
