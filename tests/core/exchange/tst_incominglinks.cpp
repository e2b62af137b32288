/*
 * Sends links through a LinkSource into an IncomingLinks service and checks what comes out: a
 * decoded list in the callback given to the constructor, or a logged reason and no list. A link's
 * "data" parameter is percent-decoded once and the result is read as a share text, while
 * handleDeepLink takes a share text directly. The service hears the source after initialize and
 * until stop. Links delivered before a listener connects wait and arrive from the event loop;
 * later ones arrive inside deliver itself.
 */
#include "forgedsharetext.h"
#include "incominglinks.h"
#include "linksource.h"
#include "listexchange.h"
#include "sharetext.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// A test table column needs a metatype. The optional keeps an absent parameter apart from an empty
// one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The ordered JSON type keeps the keys as written, so comparing dump() texts also checks their
// order.
const Json payload
    = Json::parse(R"({"listName":"Tea","timers":[{"duration":90,"step":true,"name":"Steep"}]})");

// Accepts whatever reason follows the prefix. With ignoreMessage it is also a demand: the test
// fails if no such warning arrives.
const QRegularExpression deepLinkError(u"^\\[Rudozu\\] Deep link error: .+"_s);

// A share text in which + / and = all occur, so that a link must escape them.
QString shareTextWithEveryEscape()
{
    // The name changes with i and the encoded text with it, so the loop tries names until one text
    // holds all three characters. It has no upper limit.
    for (int i = 0;; ++i) {
        Json list = payload;
        list["listName"] = "List " + std::to_string(i);
        const QString text = ShareText::encode(list).value();
        if (text.contains(u'+') && text.contains(u'/') && text.contains(u'='))
            return text;
    }
}

// A service whose received lists are collected, subscribed to its own source.
struct Fixture
{
    // Declared before the service, so it is destroyed after it and the callback never outlives the
    // vector it fills.
    std::vector<Json> received;
    LinkSource source;
    std::unique_ptr<IncomingLinks> service = std::make_unique<IncomingLinks>(
        [this](Json list) { received.push_back(std::move(list)); });

    // Nothing waits in the source yet, so later deliveries run straight through and tests can look
    // at received without running the event loop.
    Fixture() { service->initialize(source); }

    // QUrl parses tolerantly here and would repair a stray percent sign, so malformed escapes are
    // tested by other routes.
    void receive(const QString &link) { source.deliver(QUrl(link)); }
};

} // namespace

class TestIncomingLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compares with a direct decode of the same text, because the helper does not say which list
    // name it ended on.
    void shareLinkComesBackToTheSameList()
    {
        Fixture f;
        const QString text = shareTextWithEveryEscape();
        const QString link = ListExchange::shareLink(text);
        // Without this check the round trip could pass on a text that needs no escaping.
        QVERIFY(link.contains(u"%2B"_s) && link.contains(u"%2F"_s) && link.contains(u"%3D"_s));
        f.receive(link);
        QCOMPARE(int(f.received.size()), 1);
        QCOMPARE(f.received.front().dump(), ShareText::decode(text).value().dump());
    }

    void anyLinkWithDataIsRead_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("other host") << u"https://elsewhere.example/rudozu?data="_s;
        QTest::newRow("other path") << u"https://rudozu.example/x/y?data="_s;
        QTest::newRow("other scheme") << u"rudozu://open?data="_s;
        // The "Open in Rudozu" link of the web page.
        QTest::newRow("web page's link") << u"rudozu://import?data="_s;
        QTest::newRow("more parameters") << u"https://a.example/?x=1&data="_s;
    }

    void anyLinkWithDataIsRead()
    {
        QFETCH(QString, prefix);
        Fixture f;
        // The escaping is required: a bare + in the share text would be read as a space.
        f.receive(prefix + ListExchange::encodeUriComponent(ShareText::encode(payload).value()));
        QCOMPARE(int(f.received.size()), 1);
        QCOMPARE(f.received.front().dump(), payload.dump());
    }

    // Command-line arguments as the program hands them to the service: each
    // one that looks like a link and is dropped leaves the log line with its
    // reason; anything else stays silent.
    void droppedArgumentsLeaveTheirReason_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("logged"); // empty: nothing is logged
        const QString noData
            = uR"(^\[Rudozu\] Deep link error: the link has no "data" parameter: )"_s;
        const QString malformed = u"^\\[Rudozu\\] Deep link error: the link is malformed: "_s;
        QTest::newRow("bad escape")
            << u"https://rudozu.example/rudozu?data=%ZZ"_s << malformed + u"Invalid query"_s;
        QTest::newRow("escape cut short")
            << u"https://rudozu.example/rudozu?data=ab%4"_s << malformed + u"Invalid query"_s;
        QTest::newRow("bad host") << u"https://exa mple.org/rudozu?data=x"_s
                                  << malformed + u"Invalid hostname"_s;
        // The closing $ checks that the line ends with the link itself.
        QTest::newRow("no query") << u"https://rudozu.example/rudozu"_s
                                  << noData + u"https://rudozu.example/rudozu$"_s;
        QTest::newRow("empty query") << u"https://rudozu.example/rudozu?"_s << noData;
        QTest::newRow("other parameter") << u"https://rudozu.example/rudozu?datum=x"_s << noData;
        QTest::newRow("other path") << u"https://rudozu.example/elsewhere"_s
                                    << noData + u"https://rudozu.example/elsewhere$"_s;
        // The path is not what gets this refused: "data" is present, so the line must come from
        // decoding "hello", and the pattern leaves the reason open.
        QTest::newRow("other path, bad data") << u"https://rudozu.example/elsewhere?data=hello"_s
                                              << u"^\\[Rudozu\\] Deep link error: .+"_s;
        QTest::newRow("other scheme") << u"rudozu://open"_s << noData;
        QTest::newRow("word") << u"hello"_s << QString();
        // Holds the same bad escape as the first row, but an option does not count as a link, so
        // nothing is logged.
        QTest::newRow("option") << u"--data=%ZZ"_s << QString();
        QTest::newRow("missing file") << u"missing.txt"_s << QString();
        QTest::newRow("mail address") << u"mailto:someone@example.org"_s << QString();
        // Without a scheme this does not count as a link either, despite its bad escape.
        QTest::newRow("no scheme") << u"//rudozu.example/rudozu?data=%ZZ"_s << QString();
    }

    void droppedArgumentsLeaveTheirReason()
    {
        QFETCH(QString, argument);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        Fixture f;
        // Set before the argument is parsed, because a warning may come from the parsing as well
        // as from the delivery.
        if (logged.isEmpty())
            QTest::failOnWarning(QRegularExpression(u".*"_s));
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        for (const QUrl &url : LinkSource::incomingFromArguments({ argument }, dir.path()))
            f.source.deliver(url);
        // Runs whatever was posted, so that a list arriving late would still be caught.
        QCoreApplication::sendPostedEvents();
        QVERIFY(f.received.empty());
    }

    void undecodableDataIsLogged_data()
    {
        QTest::addColumn<QString>("link");
        const QString text = shareTextWithEveryEscape();
        // A literal + is read as a space.
        QTest::newRow("unescaped share text") << u"https://rudozu.example/rudozu?data="_s + text;
        // Read as an empty value, not as a missing parameter, so it fails in decoding.
        QTest::newRow("data without =") << u"https://rudozu.example/rudozu?data"_s;
        QTest::newRow("empty data") << u"https://rudozu.example/rudozu?data="_s;
        QTest::newRow("not a share text") << u"https://rudozu.example/rudozu?data=hello"_s;
        QTest::newRow("not UTF-8") << u"https://rudozu.example/rudozu?data=%FF"_s;
        QTest::newRow("inflates to 2 GiB") << u"https://rudozu.example/rudozu?data="_s
                + ListExchange::encodeUriComponent(gzipBombShareText(2048));
        // The brackets balance, so the JSON is well formed and a syntax error is not the reason
        // for refusal.
        QTest::newRow("deeply nested") << u"https://rudozu.example/rudozu?data="_s
                + ListExchange::encodeUriComponent(forgedShareText("{\"listName\":\"A\",\"timers\":"
                    + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"));
    }

    void undecodableDataIsLogged()
    {
        QFETCH(QString, link);
        Fixture f;
        QTest::ignoreMessage(QtWarningMsg, deepLinkError);
        f.receive(link);
        QVERIFY(f.received.empty());
    }

    void queryComponentsAreDecoded_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<std::optional<QString>>("data");
        QTest::newRow("absent") << u"x=1"_s << std::optional<QString>();
        QTest::newRow("plus is a space") << u"data=a+b"_s << std::optional(u"a b"_s);
        QTest::newRow("escaped plus") << u"data=a%2Bb"_s << std::optional(u"a+b"_s);
        // Hex digits may be of either case, and %C3%A9 are two bytes of one letter, so bytes are
        // joined before UTF-8 is decoded.
        QTest::newRow("escapes") << u"data=%2F%3d%20%C3%A9"_s << std::optional(u"/= é"_s);
        QTest::newRow("without =") << u"data"_s << std::optional(u""_s);
        QTest::newRow("last one counts") << u"data=1&x=2&data=3"_s << std::optional(u"3"_s);
        // Names are decoded before they are compared: %61 is "a".
        QTest::newRow("encoded name") << u"d%61ta=v"_s << std::optional(u"v"_s);
        // Only the first = separates name from value.
        QTest::newRow("= in the value") << u"data=a=b"_s << std::optional(u"a=b"_s);
        QTest::newRow("empty pairs") << u"&&data=v&"_s << std::optional(u"v"_s);
    }

    void queryComponentsAreDecoded()
    {
        QFETCH(QString, query);
        QFETCH(std::optional<QString>, data);
        const Result<std::optional<QString>> read = IncomingLinks::queryParameter(query, u"data");
        // An absent parameter is a success holding an empty optional; errors are kept for
        // malformed queries.
        QVERIFY(read);
        QCOMPARE(*read, data);
    }

    void malformedEscapesAreRefused_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("line");
        const QString escape = u"Illegal percent encoding in the link's query"_s;
        const QString utf8 = u"Malformed UTF-8 in the link's query"_s;
        QTest::newRow("not hex") << u"data=%ZZ"_s << escape;
        QTest::newRow("cut short") << u"data=%4"_s << escape;
        // C3 opens a two-byte sequence and nothing follows it, so the escape is legal but the text
        // is not.
        QTest::newRow("lone byte of UTF-8") << u"data=%C3"_s << utf8;
        // One bad escape refuses the whole query, even though "data" itself is readable.
        QTest::newRow("in another parameter's name") << u"x%Z=1&data=v"_s << escape;
    }

    void malformedEscapesAreRefused()
    {
        QFETCH(QString, query);
        QFETCH(QString, line);
        const Result<std::optional<QString>> read = IncomingLinks::queryParameter(query, u"data");
        QVERIFY(!read);
        QCOMPARE(read.error().message, line);
    }

    void linksWaitingBeforeStartUpArriveInOrder()
    {
        LinkSource source;
        const auto links
            = LinkSource::linksFromArguments({ u"--verbose"_s, u"https://a.example/rudozu?data=1"_s,
                u"/home/me/list.txt"_s, u"plain"_s, u"https://b.example/rudozu?data=2"_s });
        QCOMPARE(links,
            (QList { QUrl(u"https://a.example/rudozu?data=1"_s),
                QUrl(u"https://b.example/rudozu?data=2"_s) }));
        // Nobody is connected yet, so the source keeps both links.
        for (const QUrl &link : links)
            source.deliver(link);

        QList<QUrl> received;
        QObject::connect(&source, &LinkSource::linkReceived,
            [&received](const QUrl &link) { received.append(link); });
        // Joins the queue behind the two waiting links although a listener is now connected;
        // handing it over at once would break the order.
        source.deliver(QUrl(u"https://c.example/"_s));
        QVERIFY(received.isEmpty()); // from the event loop
        QCoreApplication::sendPostedEvents();
        QCOMPARE(received, links + QList { QUrl(u"https://c.example/"_s) });
        // The queue is empty now, so this fourth link arrives without the event loop.
        source.deliver(QUrl(u"https://d.example/"_s));
        QCOMPARE(received.size(), 4);
    }

    void stoppedServiceHandlesNoLinks()
    {
        Fixture f;
        const QString link = ListExchange::shareLink(ShareText::encode(payload).value());
        f.service->stop();
        f.receive(link);
        QVERIFY(f.received.empty());
        // A share text handed over directly still arrives.
        f.service->handleDeepLink(ShareText::encode(payload).value());
        QCOMPARE(int(f.received.size()), 1);
    }

    // A second initialize returns false and logs, and the service does not listen to the other
    // source.
    void linkServiceIsSetOnce()
    {
        Fixture f;
        LinkSource other;
        QTest::ignoreMessage(QtWarningMsg, deepLinkError);
        QVERIFY(!f.service->initialize(other));
        other.deliver(QUrl(ListExchange::shareLink(ShareText::encode(payload).value())));
        QCoreApplication::sendPostedEvents();
        QVERIFY(f.received.empty());
    }

    void shareTextIsTakenAsItIs()
    {
        Fixture f;
        const QString text = ShareText::encode(payload).value();
        f.service->handleDeepLink(text);
        QCOMPARE(int(f.received.size()), 1);
        QCOMPARE(f.received.front().dump(), payload.dump());

        // No percent-decoding: an escaped share text does not decode.
        QTest::ignoreMessage(QtWarningMsg, deepLinkError);
        // Uses the helper's text because it surely contains characters that escaping changes; the
        // count stays at 1 from the first call.
        f.service->handleDeepLink(ListExchange::encodeUriComponent(shareTextWithEveryEscape()));
        QCOMPARE(int(f.received.size()), 1);
    }
};

// Supplies the QCoreApplication that sendPostedEvents relies on, without needing a display.
QTEST_GUILESS_MAIN(TestIncomingLinks)
#include "tst_incominglinks.moc"
