/*
 * Checks that QML texts follow the locale held by a LocaleSettings, and how the object that QML
 * knows as Strings relates to its engine. Each test creates a small component from inline source
 * and reads its properties back by name. One switches the locale while a single view stays alive;
 * the others cover an AppStrings provided from C++ and an engine that was given none. No window is
 * involved, so an application without a GUI is enough.
 */
#include "appstrings.h"
#include "localesettings.h"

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
    void qmlFollowsTheCatalogue();
    void theSingletonOutlivesTheEngine();
    void anEngineWithoutProvidedStringsHasItsOwn();
};

void TestStrings::qmlFollowsTheCatalogue()
{
    // Declared before the engine, so that locale and strings are destroyed after the engine and
    // the view that use them.
    LocaleSettings locale;
    locale.setLocale(AppLocale::en);
    AppStrings strings(locale, nullptr);
    QQmlEngine engine;
    AppStrings::provide(engine, &strings);
    QQmlComponent component(&engine);
    // The screens' texts as the catalogue holds them (context, English,
    // key), with their arguments.
    component.setData(R"(
        import QtQml
        import Rudozu
        QtObject {
            property string settingTitle: qsTranslate("DurationPickerDialog", "Set Timer", "timer.setting.title")
            property string deleteContent: qsTranslate("SavedState",
                "Are you sure you want to delete this timer list?", "dialog.delete.content")
            property string importTitle: qsTranslate("DialogPrompts", "Load Timer List", "import.title")
            property string newList: qsTranslate("AppDrawer", "Create New List", "list.new_")
            property string language: Strings.language
            property string timerName: qsTranslate("TimerRow", "Timer %1", "timer.defaultName").arg(12)
            property string timerTooLong: qsTranslate("NameModel", "Exceeds %1 characters",
                "timer.name.error.tooLong").arg(50)
            property string updateTitle: qsTranslate("ListExchange", "Update \"%1\"?",
                "dialog.update.title").arg("L")
            property string deleteTitle: qsTranslate("SavedState", "Delete \"%1\"?",
                "dialog.delete.title").arg("L")
        }
    )",
        QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));

    // Looks the property up at each call, so the same lambda sees the new texts after a change of
    // locale. A misspelt name reads as an empty string and fails the comparison.
    const auto read = [&](const char *name) { return view->property(name).toString(); };
    QCOMPARE(read("settingTitle"), u"Set Timer"_s);
    QCOMPARE(read("deleteContent"), u"Are you sure you want to delete this timer list?"_s);
    QCOMPARE(read("importTitle"), u"Load Timer List"_s);
    QCOMPARE(read("newList"), u"Create New List"_s);
    QCOMPARE(read("language"), u"en"_s);
    QCOMPARE(read("timerName"), u"Timer 12"_s);
    QCOMPARE(read("timerTooLong"), u"Exceeds 50 characters"_s);
    QCOMPARE(read("updateTitle"), u"Update \"L\"?"_s);
    QCOMPARE(read("deleteTitle"), u"Delete \"L\"?"_s);

    // The texts follow a change of locale: its catalogue is installed and
    // the engine retranslated.
    QSignalSpy languageChanged(&strings, &AppStrings::languageChanged);
    // The view is not created again: its existing bindings have to be evaluated anew, including
    // those that pass arguments. The property timerName thus goes from "Timer 12" to "タイマー 12",
    // and the change has to be complete when setLocale() returns, as nothing here waits.
    locale.setLocale(AppLocale::ja);
    QCOMPARE(languageChanged.size(), 1);
    QCOMPARE(read("settingTitle"), u"タイマーを設定"_s);
    QCOMPARE(read("importTitle"), u"タイマーリストを読み込む"_s);
    QCOMPARE(read("newList"), u"新規リストを作成"_s);
    QCOMPARE(read("language"), u"ja"_s);
    QCOMPARE(read("timerName"), u"タイマー 12"_s);
    QCOMPARE(read("deleteTitle"), u"「L」を削除"_s);

    // Going back must replace the Japanese texts again, not just work once from the initial state.
    locale.setLocale(AppLocale::en);
    QCOMPARE(read("settingTitle"), u"Set Timer"_s);
    QCOMPARE(read("deleteTitle"), u"Delete \"L\"?"_s);
}

void TestStrings::theSingletonOutlivesTheEngine()
{
    LocaleSettings locale;
    AppStrings provided(locale, nullptr);
    // A QPointer turns null when its object is deleted, which is how the check after the block
    // notices an engine that took the provided strings down with it.
    QPointer<QObject> strings;
    {
        // The block ends the engine's life before the last checks; view and component, declared
        // later, go before it.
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
    component.setData("import QtQml\nimport Rudozu\nQtObject { property string language: "
                      "Strings.language }",
        QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("language").toString(), u"en"_s);
    // Asked only once the component has used Strings, with no provide() call before it.
    QVERIFY(AppStrings::of(&engine));
    QCOMPARE(AppStrings::of(&engine)->language(), u"en"_s);
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_appstrings.moc"
