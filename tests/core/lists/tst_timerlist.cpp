/*
 * Checks how timer entries and timer lists are read from JSON and written back. An entry is read
 * member by member through callbacks, in a fixed order, and stops with a FormatError at the first
 * bad member; the tests record the callbacks as lines of text and compare them with the expected
 * ones. A list checks only its own name and the kind of its timers, and keeps the entries as raw
 * JSON, so a bad entry surfaces only when it is read itself.
 */
#include "timerlist.h"

#include <QTest>

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

// This helper and the two after it turn each member into a labelled line. One string list can then
// show which members were handed over, with which values and in what order.
QString durationText(qint64 seconds)
{
    return u"duration " + QString::number(seconds);
}

QString stepText(bool step)
{
    return step ? QStringLiteral("step true") : QStringLiteral("step false");
}

QString nameText(const QString &name)
{
    return u"name " + name;
}

// Comparing dumps is stricter than comparing JSON values: 180 and 180.0 are equal as numbers but
// differ as text, and so does another order of members.
QByteArray dumped(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

} // namespace

class TestTimerList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readEntry_data();
    void readEntry();
    void writeEntry();
    void listRoundTrip();
    void readList_data();
    void readList();
};

void TestTimerList::readEntry_data()
{
    QTest::addColumn<QByteArray>("json");
    // The members handed over before the reading stopped, in order.
    QTest::addColumn<QStringList>("applied");
    // The member whose check failed; empty when the entry is valid.
    QTest::addColumn<QString>("failure");

    const QString all[] = { durationText(180), stepText(true), nameText(u"Timer 1"_s) };
    // The lines follow the order of reading, not the order in the JSON text.
    const QStringList full { all[0], all[1], all[2] };

    QTest::newRow("valid") << QByteArray(R"({"duration":180,"step":true,"name":"Timer 1"})") << full
                           << QString();
    // Unknown members are ignored, and although "name" comes first in the text, the duration is
    // still handed over first.
    QTest::newRow("extra members and other order")
        << QByteArray(R"({"name":"Timer 1","color":"red","step":true,"duration":180,"x":null})")
        << full << QString();
    QTest::newRow("zero") << QByteArray(R"({"duration":0,"step":false,"name":""})")
                          << QStringList { durationText(0), stepText(false), nameText({}) }
                          << QString();
    // A negative duration is a valid value, not a format error.
    QTest::newRow("negative") << QByteArray(R"({"duration":-5,"step":true,"name":"タイマー 2"})")
                              << QStringList { durationText(-5), all[1], nameText(u"タイマー 2"_s) }
                              << QString();
    // The limit comes from holding the duration as signed 64-bit microseconds: 9223372036854 s is
    // 9223372036854000000 µs, just under the maximum of 9223372036854775807. One second more
    // exceeds it, as a failing row below checks.
    QTest::newRow("largest in microseconds")
        << QByteArray(R"({"duration":9223372036854,"step":true,"name":"Timer 1"})")
        << QStringList { durationText(9223372036854), all[1], all[2] } << QString();
    QTest::newRow("smallest in microseconds")
        << QByteArray(R"({"duration":-9223372036854,"step":true,"name":"Timer 1"})")
        << QStringList { durationText(-9223372036854), all[1], all[2] } << QString();

    // The duration is pasted in as raw JSON, so it can be of any type. Since it is read first, a
    // bad one means that nothing is handed over, though step and name are valid.
    const auto failsAtDuration = [](const char *name, const char *duration) {
        QTest::newRow(name) << QByteArray(
            R"({"duration":)" + QByteArray(duration) + R"(,"step":true,"name":"Timer 1"})")
                            << QStringList() << u"duration"_s;
    };
    // Both this and 1e2 stand for whole numbers, but the parser stores them as floating point, and
    // only JSON integers count as durations.
    failsAtDuration("fraction", "180.0");
    failsAtDuration("exponent", "1e2");
    failsAtDuration("string", "\"180\"");
    failsAtDuration("null", "null");
    failsAtDuration("boolean", "true");
    failsAtDuration("too large in microseconds", "9223372036855");
    failsAtDuration("too small in microseconds", "-9223372036855");
    // Fits an unsigned 64-bit integer, so the parser keeps it as one; read as signed without a
    // check it would turn into -1.
    failsAtDuration("beyond signed 64 bits", "18446744073709551615");
    // One more than the largest unsigned 64-bit value; the parser falls back to floating point.
    failsAtDuration("beyond 64 bits", "18446744073709551616");
    QTest::newRow("duration missing")
        << QByteArray(R"({"step":true,"name":"Timer 1"})") << QStringList() << u"duration"_s;

    // The duration has been handed over by the time the step fails. Reading is not all or nothing:
    // a caller that applies members as they arrive keeps the earlier ones.
    QTest::newRow("step missing") << QByteArray(R"({"duration":180,"name":"Timer 1"})")
                                  << QStringList { all[0] } << u"step"_s;
    QTest::newRow("step null") << QByteArray(R"({"duration":180,"step":null,"name":"Timer 1"})")
                               << QStringList { all[0] } << u"step"_s;
    // No conversion takes place: neither 1 nor "true" passes for a boolean.
    QTest::newRow("step number") << QByteArray(R"({"duration":180,"step":1,"name":"Timer 1"})")
                                 << QStringList { all[0] } << u"step"_s;
    QTest::newRow("step string") << QByteArray(R"({"duration":180,"step":"true","name":"x"})")
                                 << QStringList { all[0] } << u"step"_s;

    QTest::newRow("name null") << QByteArray(R"({"duration":180,"step":true,"name":null})")
                               << QStringList { all[0], all[1] } << u"name"_s;
    QTest::newRow("name missing") << QByteArray(R"({"duration":180,"step":true})")
                                  << QStringList { all[0], all[1] } << u"name"_s;
    QTest::newRow("name number") << QByteArray(R"({"duration":180,"step":true,"name":1})")
                                 << QStringList { all[0], all[1] } << u"name"_s;

    // The right values in the right order, but without names. The entry itself is refused before
    // any member is handed over, and the message names the entry instead of a member.
    QTest::newRow("not an object")
        << QByteArray("[180,true,\"Timer 1\"]") << QStringList() << u"Timer entry"_s;
    QTest::newRow("number instead of entry")
        << QByteArray("180") << QStringList() << u"Timer entry"_s;
}

void TestTimerList::readEntry()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, applied);
    QFETCH(QString, failure);
    const Json entry = Json::parse(json.toStdString());

    // Member by member, as a row applies them.
    QStringList seen;
    QString error;
    try {
        // The callbacks append in the order they are called, so what was seen before an exception
        // stays in the list for the comparison.
        TimerEntry::readMembers(
            entry,
            [&seen](std::chrono::seconds duration) { seen << durationText(duration.count()); },
            [&seen](bool step) { seen << stepText(step); },
            [&seen](const QString &name) { seen << nameText(name); });
    } catch (const FormatError &e) {
        error = QString::fromUtf8(e.what());
    }
    // Compared for failing entries as well, which fixes exactly how far the reading got.
    QCOMPARE(seen, applied);
    // If a bad entry is accepted, the error stays empty and cannot contain the expected word, so
    // that case fails as well.
    if (failure.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.contains(failure), qPrintable(error));

    // As a whole.
    if (failure.isEmpty()) {
        const TimerEntry read = TimerEntry::fromJson(entry);
        // The "step" member of the JSON ends up in pauseAfter.
        QCOMPARE((QStringList { durationText(read.duration.count()), stepText(read.pauseAfter),
                     nameText(read.name) }),
            applied);
    } else {
        // Unlike readMembers(), fromJson() gives no partial result: one bad member means no entry.
        QVERIFY_THROWS_EXCEPTION(FormatError, TimerEntry::fromJson(entry));
    }
}

void TestTimerList::writeEntry()
{
    // A new first row of 2 minutes and 5 seconds.
    const TimerEntry entry { std::chrono::seconds(125), true, u"Timer 1"_s };
    QCOMPARE(
        dumped(entry.toJson()), QByteArray(R"({"duration":125,"step":true,"name":"Timer 1"})"));

    const TimerEntry japanese { std::chrono::seconds(-3), false, u"タイマー 1 🍅"_s };
    QCOMPARE(dumped(japanese.toJson()),
        QByteArray(R"({"duration":-3,"step":false,"name":"タイマー 1 🍅"})"));
    QCOMPARE(TimerEntry::fromJson(japanese.toJson()), japanese);
}

void TestTimerList::listRoundTrip()
{
    // Entries are kept as they are, invalid ones included.
    const QByteArray json = R"({"name":"朝","timers":[{"duration":180.0,"name":"x"},5,)"
                            R"({"duration":60,"step":false,"name":"a","extra":[1]}]})";
    // The first entry lacks a step and has a fractional duration, and the second is a bare number.
    // TimerEntry::fromJson() would refuse both, yet the list loads.
    const TimerList list = TimerList::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(list.name, u"朝"_s);
    QCOMPARE(list.timers.size(), size_t(3));
    // The same bytes come back: 180.0 keeps its fraction, and the unknown member "extra" is not
    // dropped.
    QCOMPARE(dumped(list.toJson()), json);

    // Here "timers" comes before "name"; writing puts the name first whatever the order read.
    const TimerList empty
        = TimerList::fromJson(Json::parse(R"({"timers":[],"name":""})"));
    QVERIFY(empty.timers.empty());
    QCOMPARE(dumped(empty.toJson()), QByteArray(R"({"name":"","timers":[]})"));
}

void TestTimerList::readList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");

    // The quotation marks belong to the expected text, so the message must quote the member it
    // complains about.
    QTest::newRow("name missing") << QByteArray(R"({"timers":[]})") << u"\"name\""_s;
    QTest::newRow("name null") << QByteArray(R"({"name":null,"timers":[]})") << u"\"name\""_s;
    QTest::newRow("name number") << QByteArray(R"({"name":1,"timers":[]})") << u"\"name\""_s;
    QTest::newRow("timers missing") << QByteArray(R"({"name":"x"})") << u"\"timers\""_s;
    // An object can be iterated like an array, so its type has to be checked.
    QTest::newRow("timers object") << QByteArray(R"({"name":"x","timers":{}})") << u"\"timers\""_s;
    QTest::newRow("timers null") << QByteArray(R"({"name":"x","timers":null})") << u"\"timers\""_s;
    QTest::newRow("not an object") << QByteArray(R"(["x",[]])") << u"Timer list"_s;
}

void TestTimerList::readList()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);

    try {
        const TimerList list = TimerList::fromJson(Json::parse(json.toStdString()));
        // Reached only when the list was accepted. Each row is well-formed JSON, so the exception
        // expected comes from reading the list, not from parsing.
        QFAIL("read an invalid list");
    } catch (const FormatError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(failure), e.what());
    }
}

QTEST_GUILESS_MAIN(TestTimerList)
#include "tst_timerlist.moc"
