/*
 * Checks which locale is chosen, when a change is announced, and that the installed catalogue
 * follows the choice. The tests look at both sides at once: what a LocaleSettings object reports,
 * and what a plain translate() call returns for one sample text. The device's languages come from
 * an injected function, so the results don't depend on the machine, except in the one test that
 * reads the real system list. Translators belong to the whole process, so the slots share that
 * state and their order matters for the first one.
 */
#include "localesettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A text of the program as the installed catalogue gives it.
QString defaultName()
{
    // Qt finds a text by context, source text and the third argument together. Without a matching
    // entry it returns the source text, so "Timer %1" is also what an absent catalogue gives.
    return QCoreApplication::translate("TimerRow", "Timer %1", "timer.defaultName");
}

} // namespace

class TestLocaleSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: nothing has chosen a locale in this process yet.
    void englishBeforeAnyChoice();
    void choosesFromTheDevice_data();
    void choosesFromTheDevice();
    void followsTheDeviceOnLocaleChange();
    void aLocaleSetByTheCallerStaysOnDeviceChange();
    void readsTheSystemWithoutAnInjectedSource();
    void aGoneLocaleTakesItsCatalogue();
};

void TestLocaleSettings::englishBeforeAnyChoice()
{
    // Construction alone chooses nothing: currentLocale() is still empty, while locale() already
    // answers with English.
    const LocaleSettings settings;
    QVERIFY(!settings.currentLocale());
    QCOMPARE(settings.locale(), AppLocale::en);
    QCOMPARE(defaultName(), u"Timer %1"_s);
}

void TestLocaleSettings::choosesFromTheDevice_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<AppLocale>("expected");
    QTest::addColumn<QString>("name");

    QTest::newRow("ja-JP") << QStringList { u"ja-JP"_s, u"en-US"_s } << AppLocale::ja
                           << u"タイマー %1"_s;
    QTest::newRow("en-GB") << QStringList { u"en-GB"_s } << AppLocale::en << u"Timer %1"_s;
    QTest::newRow("ja-Jpan-JP") << QStringList { u"ja-Jpan-JP"_s } << AppLocale::ja
                                << u"タイマー %1"_s;
    QTest::newRow("zh-Hans-CN") << QStringList { u"zh-Hans-CN"_s } << AppLocale::en
                                << u"Timer %1"_s;
    // An empty list still leads to a choice: currentLocale() holds en afterwards instead of
    // staying empty.
    QTest::newRow("empty list") << QStringList() << AppLocale::en << u"Timer %1"_s;
}

void TestLocaleSettings::choosesFromTheDevice()
{
    QFETCH(QStringList, languages);
    QFETCH(AppLocale, expected);
    QFETCH(QString, name);

    LocaleSettings settings;
    settings.setLanguageSource([&] { return languages; });
    // The spy has to exist before the choice, because the signal is counted right after
    // useDeviceLocale() returns. The step from no choice to en counts as a change too, so the
    // English rows also expect one signal.
    QSignalSpy changed(&settings, &LocaleSettings::localeChanged);

    QCOMPARE(settings.useDeviceLocale(), expected);
    QCOMPARE(settings.currentLocale(), expected);
    QVERIFY(settings.followsDevice());
    QCOMPARE(settings.locale(), expected);
    QCOMPARE(defaultName(), name);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<AppLocale>(), expected);

    // Choosing again from an unchanged device tells nobody.
    settings.useDeviceLocale();
    QCOMPARE(changed.size(), 1);
}

void TestLocaleSettings::followsTheDeviceOnLocaleChange()
{
    LocaleSettings settings;
    QStringList device { u"en-US"_s };
    settings.setLanguageSource([&] { return device; });
    QCOMPARE(settings.useDeviceLocale(), AppLocale::en);
    settings.watch(*QCoreApplication::instance());
    QSignalSpy changed(&settings, &LocaleSettings::localeChanged);

    // A locale change of some other object is not the device's.
    device = { u"ja-JP"_s };
    QObject other;
    QEvent otherChange(QEvent::LocaleChange);
    // sendEvent() delivers before it returns, so a count of 0 right after it is a real result and
    // not merely an early look.
    QCoreApplication::sendEvent(&other, &otherChange);
    QCOMPARE(changed.size(), 0);

    // The event queue takes ownership of a posted event, hence the `new`. It is delivered once
    // QTRY_COMPARE runs the event loop.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(settings.currentLocale(), AppLocale::ja);
    QCOMPARE(defaultName(), u"タイマー %1"_s);

    // French comes first and gives en, although Japanese follows it; this also moves the locale
    // away from ja, so a second signal is due.
    device = { u"fr-FR"_s, u"ja-JP"_s };
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(settings.currentLocale(), AppLocale::en);
    QCOMPARE(defaultName(), u"Timer %1"_s);

    // Locals are destroyed in reverse order, so `device` goes before `settings`. Emptying the
    // source drops the lambda that refers to it.
    settings.setLanguageSource({});
}

void TestLocaleSettings::aLocaleSetByTheCallerStaysOnDeviceChange()
{
    LocaleSettings settings;
    QStringList device { u"en"_s };
    settings.setLanguageSource([&] { return device; });
    QCOMPARE(settings.useDeviceLocale(), AppLocale::en);

    // A direct setLocale() ends the following of the device and switches the texts at once.
    settings.setLocale(AppLocale::ja);
    QVERIFY(!settings.followsDevice());
    QCOMPARE(defaultName(), u"タイマー %1"_s);

    device = { u"en-US"_s };
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(settings.currentLocale(), AppLocale::ja);
}

void TestLocaleSettings::readsTheSystemWithoutAnInjectedSource()
{
    // Whatever the machine's language, the list is never empty and the choice
    // agrees with its first entry.
    const QStringList system = LocaleSettings::systemLanguages();
    // constFirst() below needs a non-empty list; a failed check returns from the test before that
    // call.
    QVERIFY(!system.isEmpty());
    LocaleSettings settings;
    QCOMPARE(settings.useDeviceLocale(), AppLocales::fromLanguageTag(system.constFirst()));
}

void TestLocaleSettings::aGoneLocaleTakesItsCatalogue()
{
    {
        // The inner block ends the life of `settings`. After it the sample text has to be English
        // again, so the destructor must take the Japanese translator out of the application.
        LocaleSettings settings;
        settings.setLocale(AppLocale::ja);
        QCOMPARE(defaultName(), u"タイマー %1"_s);
    }
    QCOMPARE(defaultName(), u"Timer %1"_s);
}

QTEST_GUILESS_MAIN(TestLocaleSettings)
#include "tst_localesettings.moc"
