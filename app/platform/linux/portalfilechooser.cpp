/*
 * Asks the desktop portal to show its file dialog and hands the chosen path to a coroutine. The
 * constructor registers the filter types and probes for the chooser; takeProbe() settles
 * availability once, from the signal or from settle(). Each choose() takes a fresh token,
 * subscribes to the request path derived from it, sends the call, and suspends until the portal's
 * response or its disappearance. It ends with a local path, with nothing if the user cancelled, or
 * with an exception.
 */
#include "portalfilechooser.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFileChooser, "rudozu.filechooser", QtInfoMsg)

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString chooserInterface = u"org.freedesktop.portal.FileChooser"_s;
const QString requestInterface = u"org.freedesktop.portal.Request"_s;

// A portal that has to be started on demand answers in about half a second.
constexpr int probeTimeoutMs = 3000;

// One answer of the portal to one request: Response(u response, a{sv} results).
class PortalRequest : public QObject
{
    Q_OBJECT

public:
    // Anything but 0 (chosen) and 1 (cancelled) makes choose() throw, so the starting value counts
    // as a failure.
    uint response = 2;
    QVariantMap results;

public Q_SLOTS:
    // Both values are stored before answered() is emitted, because choose() reads them once that
    // signal has resumed it.
    void onResponse(uint code, const QVariantMap &values)
    {
        response = code;
        results = values;
        Q_EMIT answered();
    }

Q_SIGNALS:
    void answered();
};

} // namespace

// Writes the structure (us). The order of the fields is the wire format and must match the reading
// operator below.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilterRule &rule)
{
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilterRule &rule)
{
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

// Writes (sa(us)); the list of rules is written element by element through the rule's own
// operator.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

PortalFileChooser::PortalFileChooser(QObject *parent)
    : FileChooser(parent)
{
    // QtDBus can only send custom types that are registered, the lists as well as their elements.
    // This comes before the early returns, so it holds even when the portal is not used.
    qDBusRegisterMetaType<PortalFilterRule>();
    qDBusRegisterMetaType<QList<PortalFilterRule>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<PortalFilters>();

    // Without a probe m_probe stays null: settle() returns at once and isAvailable() stays false.
    if (qgetenv("RUDOZU_FILE_DIALOG") == "builtin")
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The chooser's "version" property: readable only where it is there.
    QDBusMessage probe = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    probe << chooserInterface << u"version"_s;
    m_probe = new QDBusPendingCallWatcher(bus.asyncCall(probe, probeTimeoutMs), this);
    connect(m_probe, &QDBusPendingCallWatcher::finished, this, &PortalFileChooser::takeProbe);
}

PortalFileChooser::~PortalFileChooser() = default;

void PortalFileChooser::settle()
{
    if (!m_probe)
        return;
    // Blocks for at most probeTimeoutMs. The finished() that may still follow finds m_probe null
    // and is ignored.
    m_probe->waitForFinished();
    takeProbe();
}

void PortalFileChooser::takeProbe()
{
    if (!m_probe)
        return;
    const QDBusMessage reply = m_probe->reply();
    // Deleted later because this may be running inside the watcher's own signal.
    m_probe->deleteLater();
    m_probe = nullptr;
    // The version number itself is not looked at; any proper reply means the chooser is there.
    m_available = reply.type() == QDBusMessage::ReplyMessage;
    if (m_available)
        qCInfo(lcFileChooser) << "using the desktop's file chooser";
    else
        qCInfo(lcFileChooser).noquote()
            << "no desktop file chooser, using the built-in dialog:" << reply.errorMessage();
}

QString PortalFileChooser::windowHandle(QWindow *window)
{
    if (!window || QGuiApplication::platformName() != "xcb"_L1)
        return {};
    // The id is written in hexadecimal without a prefix: window 60817415 gives "x11:3a00007".
    return u"x11:"_s + QString::number(window->winId(), 16);
}

// Object paths allow neither colons nor dots: sender ":1.42" with token "rudozu1" gives
// ".../request/1_42/rudozu1".
QString PortalFileChooser::requestPath(const QString &sender, const QString &token)
{
    QString name = sender;
    if (name.startsWith(u':'))
        name.remove(0, 1);
    name.replace(u'.', u'_');
    return u"/org/freedesktop/portal/desktop/request/"_s + name + u'/' + token;
}

QVariantMap PortalFileChooser::options(const Request &request, const QString &token)
{
    QVariantMap options;
    options.insert(u"handle_token"_s, token);
    options.insert(u"modal"_s, true);
    if (!request.acceptLabel.isEmpty())
        options.insert(u"accept_label"_s, request.acceptLabel);
    PortalFilters filters;
    // A filter with the globs *.png and *.jpg becomes its name with the rules (0, "*.png") and (0,
    // "*.jpg").
    for (const Filter &filter : request.filters) {
        PortalFilter portalFilter { filter.name, {} };
        for (const QString &glob : filter.globs)
            portalFilter.rules.append({ 0, glob });
        filters.append(portalFilter);
    }
    if (!filters.isEmpty()) {
        options.insert(u"filters"_s, QVariant::fromValue(filters));
        // Preselects the first filter; taking it is valid only inside this check for an empty
        // list.
        options.insert(u"current_filter"_s, QVariant::fromValue(filters.first()));
    }
    // The suggested name and folder apply to saving only; when opening, both are ignored.
    if (request.save) {
        if (!request.fileName.isEmpty())
            options.insert(u"current_name"_s, request.fileName);
        // A path as bytes with a terminating zero.
        if (!request.folder.isEmpty()) {
            // "/tmp" is sent as five bytes, the zero included.
            QByteArray folder = request.folder.toLocal8Bit();
            folder.append('\0');
            options.insert(u"current_folder"_s, folder);
        }
    }
    return options;
}

QCoro::Task<std::optional<QString>> PortalFileChooser::choose(Request request)
{
    // The chooser may be destroyed while the coroutine is suspended, so this is checked before
    // returning a result.
    const QPointer<PortalFileChooser> self(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A token of its own for each request keeps the answers of overlapping dialogs on separate
    // paths.
    const QString token = u"rudozu%1"_s.arg(++m_lastToken);
    // Listened to before asking, so that no answer can come before it.
    PortalRequest answer;
    QString path = requestPath(bus.baseService(), token);
    bus.connect(portalService, path, requestInterface, u"Response"_s, &answer,
        SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, chooserInterface, request.save ? u"SaveFile"_s : u"OpenFile"_s);
    // A live window wins over the handle string, which also takes over once the window has been
    // destroyed.
    const QString parent = m_window ? windowHandle(m_window) : m_parentWindow;
    call << parent << request.title << options(request, token);
    // The user takes their time: the call itself answers at once.
    const QDBusMessage reply = co_await bus.asyncCall(call, probeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // No dialog was opened, so no response is to be expected on this path.
        bus.disconnect(portalService, path, requestInterface, u"Response"_s, &answer,
            SLOT(onResponse(uint, QVariantMap)));
        throw std::runtime_error("The file chooser failed: " + reply.errorMessage().toStdString());
    }
    // An older portal names the request otherwise.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != path) {
        bus.disconnect(portalService, path, requestInterface, u"Response"_s, &answer,
            SLOT(onResponse(uint, QVariantMap)));
        // The path is replaced too, so that the disconnect at the end names the subscription in
        // use.
        path = handle;
        bus.connect(portalService, path, requestInterface, u"Response"_s, &answer,
            SLOT(onResponse(uint, QVariantMap)));
    }
    // A portal that goes away never answers.
    QDBusServiceWatcher gone(portalService, bus, QDBusServiceWatcher::WatchForUnregistration);
    // Answers in the portal's place with code 2, which ends the wait below and leads to the
    // exception.
    connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &answer,
        [&answer] { answer.onResponse(2, {}); });
    co_await qCoro(&answer, &PortalRequest::answered);
    bus.disconnect(portalService, path, requestInterface, u"Response"_s, &answer,
        SLOT(onResponse(uint, QVariantMap)));
    if (!self)
        co_return std::nullopt;
    // Cancelling is a normal outcome, not an error, hence no exception.
    if (answer.response == 1)
        co_return std::nullopt;
    const QStringList uris = answer.results.value(u"uris"_s).toStringList();
    // Only the first URI counts. An empty URL is not a local file either, so a missing list fails
    // the check below.
    const QUrl chosen = uris.isEmpty() ? QUrl() : QUrl(uris.first());
    if (answer.response != 0 || !chosen.isLocalFile())
        throw std::runtime_error("The file chooser gave no file");
    co_return chosen.toLocalFile();
}

#include "portalfilechooser.moc"
