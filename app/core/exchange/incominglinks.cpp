/*
 * Turns links and files handed to the program into JSON lists for one receiver callback. The
 * source given to initialize() delivers URLs to handleAppLink(), which reads local files through
 * ListExchange. For links it extracts the "data" parameter, which handleDeepLink() decodes with
 * ShareText. Failures along either path meet in fail(), which writes a log line and emits a
 * separate text for the user. The stored source and its connection are the shared state: a source
 * can be set once, and stop() ends its delivery.
 */
#include "incominglinks.h"

#include "linksource.h"
#include "listexchange.h"
#include "sharetext.h"

#include <QLoggingCategory>

#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDeepLink, "rudozu.deeplink", QtInfoMsg)

namespace {

void logFailure(const QString &description)
{
    qCWarning(lcDeepLink).noquote() << u"[Rudozu] Deep link error: "_s + description;
}

// Returns 0 to 15, or -1 for anything but a hex digit; the percent decoder relies on the negative
// value.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One name or value of a query: "+" is a space, %XX a byte of UTF-8. Fails
// with the line for the debug log.
Result<QString> decodeQueryComponent(QStringView encoded)
{
    const QByteArray input = encoded.toUtf8();
    QByteArray bytes;
    bytes.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%') {
            // Both digits must exist: a "%4" at the end fails the bounds test, and the second
            // digit is read only if the first was good. "%C3" gives 12 * 16 + 3 = 195, one byte.
            const int high = i + 2 < input.size() ? hexValue(input[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(input[i + 2]) : -1;
            if (low < 0)
                return Error { u"Illegal percent encoding in the link's query"_s };
            bytes.append(char(high * 16 + low));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    // Checked only once all bytes are gathered, because a character can span several escapes:
    // "%C3%A9" is one letter, "%C3" alone is an error. fromUtf8() would replace bad bytes without
    // telling.
    if (!bytes.isValidUtf8())
        return Error { u"Malformed UTF-8 in the link's query"_s };
    return QString::fromUtf8(bytes);
}

} // namespace

IncomingLinks::IncomingLinks(ListReceiver onListReceived, QObject *parent)
    : QObject(parent)
    , m_onListReceived(std::move(onListReceived))
{ }

IncomingLinks::~IncomingLinks() = default;

bool IncomingLinks::initialize(LinkSource &linkService)
{
    // A second call is refused even after stop(), which leaves this pointer set.
    if (m_linkService) {
        logFailure(u"the link service has already been set"_s);
        return false;
    }
    m_linkService = &linkService;
    // The connection is kept so that stop() can cut exactly this one.
    m_linkSubscription
        = connect(&linkService, &LinkSource::linkReceived, this, &IncomingLinks::handleAppLink);
    return true;
}

void IncomingLinks::handleAppLink(const QUrl &uri)
{
    // A file given to the program (command line, another start) holds an
    // export: read like an imported file, and then handled like a link.
    if (uri.isLocalFile()) {
        // A name that is not UTF-8 (handed over escaped, as its bytes) names
        // no file the program can open.
        if (!QByteArray::fromPercentEncoding(uri.path(QUrl::FullyEncoded).toLatin1())
                 .isValidUtf8()) {
            // The log gets the path still escaped, so the offending bytes stay readable.
            fail(u"Cannot open file: its name is not UTF-8: "_s + uri.path(QUrl::FullyEncoded),
                ListExchange::tr("Cannot open file", "import.error.cannotOpenFile"));
            return;
        }
        Result<nlohmann::ordered_json> read = ListExchange::readImportFile(uri.toLocalFile());
        if (read)
            m_onListReceived(std::move(read).value());
        else
            // The log line always in English.
            fail(u"Cannot open file"_s, read.error().message);
        return;
    }
    if (!uri.isValid()) {
        // QUrl's reason goes on with the whole link; the reason is enough.
        fail(u"the link is malformed: "_s + uri.errorString().section(u"; source was"_s, 0, 0),
            unreadableLinkMessage());
        return;
    }
    std::optional<QString> data;
    try {
        // The query must stay encoded until it has been split. In "data=a%26b" the escaped "&"
        // belongs to the value; decoded earlier, it would cut the value short.
        Result<std::optional<QString>> read
            = queryParameter(uri.query(QUrl::FullyEncoded), u"data");
        if (!read) {
            fail(read.error().message, unreadableLinkMessage());
            return;
        }
        data = std::move(read).value();
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()), unreadableLinkMessage());
        return;
    }
    // Reached only when no pair has that name. The link is logged without its query, fragment and
    // user info.
    if (!data) {
        fail(u"the link has no \"data\" parameter: "_s
                + uri.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo),
            unreadableLinkMessage());
        return;
    }
    handleDeepLink(*data);
}

void IncomingLinks::handleDeepLink(const QString &data)
{
    // The try also covers the receiver, so a std::exception thrown there is reported like an
    // undecodable text.
    try {
        Result<nlohmann::ordered_json, CodecError> decoded = ShareText::decode(data);
        if (!decoded) {
            fail(decoded.error().message(), unreadableLinkMessage());
            return;
        }
        m_onListReceived(std::move(decoded).value());
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()), unreadableLinkMessage());
    }
}

QString IncomingLinks::unreadableLinkMessage()
{
    // Translated at each call, so it follows the language installed at that moment.
    return tr("Cannot read a timer list from the link", "import.error.unreadableLink");
}

void IncomingLinks::fail(const QString &logText, const QString &message)
{
    logFailure(logText);
    Q_EMIT failed(message);
}

void IncomingLinks::stop()
{
    // A repeated call finds an empty handle and changes nothing.
    disconnect(m_linkSubscription);
    m_linkSubscription = {};
}

Result<std::optional<QString>> IncomingLinks::queryParameter(
    QStringView encodedQuery, QStringView name)
{
    std::optional<QString> value;
    for (const QStringView pair : encodedQuery.split(u'&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" separates, so padding survives: "data=QQ==" gives the value "QQ==".
        const qsizetype equals = pair.indexOf(u'=');
        const Result<QString> key = decodeQueryComponent(equals < 0 ? pair : pair.first(equals));
        // A broken name fails the whole query, even if it is not the one sought. Values of other
        // names are never decoded, so "a=%zz&data=x" still gives "x".
        if (!key)
            return key.error();
        if (*key != name)
            continue;
        // The last occurrence counts.
        if (equals < 0) {
            // A bare name counts as present, so the caller does not report the parameter as
            // missing.
            value = u""_s;
            continue;
        }
        Result<QString> decoded = decodeQueryComponent(pair.sliced(equals + 1));
        if (!decoded)
            return decoded.error();
        value = std::move(decoded).value();
    }
    return value;
}
