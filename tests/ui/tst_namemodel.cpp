/*
 * Tests the rules that decide whether a typed name is accepted, what error is shown for it and
 * what text comes back. Table-driven tests set the kind, the taken names and the text on a fresh
 * NameModel, then compare errorText(), isAcceptable() and result(). The last test counts
 * validityChanged signals and switches the language. The models share one LocaleSettings member,
 * so a test that changes the language has to restore it.
 */
#include "localesettings.h"
#include "namemodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString tooLong50 = u"Exceeds 50 characters"_s;
const QString tooLong16 = u"Exceeds 16 characters"_s;
const QString duplicate = u"A timer list with this name already exists"_s;

} // namespace

class TestNameModel : public QObject
{
    Q_OBJECT

    // English until a test says otherwise.
    LocaleSettings locale;

private Q_SLOTS:
    void rulesOfBothDialogs_data()
    {
        QTest::addColumn<NameModel::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("acceptable");
        QTest::addColumn<QString>("result");

        using Kind = NameModel::Kind;
        const QString fifty(50, u'a');
        const QString sixteen(16, u'b');
        // U+1F600 takes two UTF-16 units.
        const QString emoji = u"\U0001F600"_s;

        QTest::newRow("timer: plain name")
            << Kind::TimerName << u"Tea"_s << QString() << true << u"Tea"_s;
        // The raw text has 53 characters, two spaces before and one after; it passes because the
        // limit applies to the trimmed 50.
        QTest::newRow("timer: 50 after trimming")
            << Kind::TimerName << u"  "_s + fifty + u" "_s << QString() << true << fifty;
        // A rejected name still comes back in full from result(); it is not cut to the limit.
        QTest::newRow("timer: 51")
            << Kind::TimerName << fifty + u"a"_s << tooLong50 << false << fifty + u"a"_s;
        QTest::newRow("timer: 25 emoji are 50 units")
            << Kind::TimerName << emoji.repeated(25) << QString() << true << emoji.repeated(25);
        QTest::newRow("timer: 26 emoji are 52 units")
            << Kind::TimerName << emoji.repeated(26) << tooLong50 << false << emoji.repeated(26);
        // An empty name is a state of its own: not acceptable, yet without an error text. Text
        // that trims to nothing behaves the same, tabs included.
        QTest::newRow("timer: empty")
            << Kind::TimerName << QString() << QString() << false << QString();
        QTest::newRow("timer: only spaces")
            << Kind::TimerName << u"   \t"_s << QString() << false << QString();
        QTest::newRow("list: 16") << Kind::ListName << sixteen << QString() << true << sixteen;
        QTest::newRow("list: 17") << Kind::ListName << sixteen + u"b"_s << tooLong16 << false
                                  << sixteen + u"b"_s;
        QTest::newRow("list: only spaces")
            << Kind::ListName << u"  "_s << QString() << false << QString();
    }

    void rulesOfBothDialogs()
    {
        QFETCH(NameModel::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(bool, acceptable);
        QFETCH(QString, result);

        NameModel state(locale);
        state.setKind(kind);
        state.setText(text);
        QCOMPARE(state.errorText(), error);
        QCOMPARE(state.isAcceptable(), acceptable);
        QCOMPARE(state.result(), result);
    }

    void listNameMustNotRepeatTheHistory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");

        QTest::newRow("a name of the history") << u"Morning"_s << duplicate;
        QTest::newRow("the same after trimming") << u" Morning "_s << duplicate;
        // The comparison is case-sensitive, so "morning" does not clash with "Morning".
        QTest::newRow("other capitals") << u"morning"_s << QString();
        QTest::newRow("the current name, also in the history") << u"Workout"_s << QString();
        QTest::newRow("a new name") << u"Evening"_s << QString();
        // This text has 23 characters and is also among the taken names, so both rules apply and
        // the length error must be the one reported.
        QTest::newRow("too long wins over duplicate") << u"Morning Morning Morning"_s << tooLong16;
    }

    void listNameMustNotRepeatTheHistory()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);

        NameModel state(locale);
        state.setKind(NameModel::Kind::ListName);
        state.setCurrentName(u"Workout"_s);
        state.setTakenNames({ u"Morning"_s, u"Workout"_s, u"Morning Morning Morning"_s });
        state.setText(text);
        QCOMPARE(state.errorText(), error);
        // No text in this table is empty, so here acceptable and error-free mean the same thing.
        QCOMPARE(state.isAcceptable(), error.isEmpty());
    }

    void timerNamesMayRepeat()
    {
        // No setKind() call: the test relies on the kind a new model starts with, which has to
        // accept a taken name.
        NameModel state(locale);
        state.setTakenNames({ u"Tea"_s });
        state.setText(u"Tea"_s);
        QVERIFY(state.isAcceptable());
    }

    void errorLineFollowsEveryChange()
    {
        NameModel state(locale);
        state.setKind(NameModel::Kind::ListName);
        QSignalSpy validity(&state, &NameModel::validityChanged);
        state.setText(QString(17, u'x'));
        QCOMPARE(validity.count(), 1);
        QCOMPARE(state.errorText(), tooLong16);
        state.setText(QString(17, u'x')); // no change, no signal
        QCOMPARE(validity.count(), 1);
        state.setText(QString(16, u'x'));
        QCOMPARE(validity.count(), 2);
        QVERIFY(state.errorText().isEmpty());

        // The error line speaks the language chosen meanwhile.
        state.setText(QString(17, u'x'));
        locale.setLocale(AppLocale::ja);
        // One signal each for the text of 17, the text of 16, the text of 17 again and the
        // language change; the repeated text added none.
        QCOMPARE(validity.count(), 4);
        QCOMPARE(state.errorText(), u"16文字を超えています"_s);
        QVERIFY(state.errorText() != tooLong16);
        // The tests share this object, so English is put back for whatever runs next.
        locale.setLocale(AppLocale::en);
    }
};

QTEST_GUILESS_MAIN(TestNameModel)
#include "tst_namemodel.moc"
