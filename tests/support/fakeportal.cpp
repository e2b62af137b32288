// A stand-in for the desktop's portal on a private session bus.
//
// Settings: answers org.freedesktop.portal.Settings.Read("org.freedesktop.appearance",
// "color-scheme") with the value given as the first argument; each line read
// from standard input ("0", "1", "2") becomes the new value and is announced
// with SettingChanged. A value "text <t>" is of the wrong type: the text t
// where the portal defines a number.
//
// FileChooser: OpenFile and SaveFile print the request on standard output as
// one line of JSON {"method", "parent", "title", "options"} and answer on the
// request object with the answer set by the last line "uri <uri>" or
// "cancel" from standard input (cancel until one is given), each confirmed
// with the line "answer set".
//
// Prints "ready" once the name is owned.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

class PortalSettings : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit PortalSettings(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    { }
    QVariant scheme = 0u;

    // "1" as the number 1, "text 1" as the text "1".
    static QVariant parse(const QByteArray &value)
    {
        if (value.startsWith("text "))
            return QString::fromUtf8(value.mid(5));
        return value.toUInt();
    }

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key, const QDBusMessage &message)
    {
        if (group != "org.freedesktop.appearance"_L1 || key != "color-scheme"_L1) {
            QDBusConnection::sessionBus().send(message.createErrorReply(
                u"org.freedesktop.portal.Error.NotFound"_s, u"no such setting"_s));
            return {};
        }
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

// A D-Bus value as JSON, for the test to read: structures and arrays as
// arrays, byte arrays as text.
QJsonValue toJson(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return toJson(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        QJsonArray items;
        switch (argument.currentType()) {
        case QDBusArgument::StructureType:
            argument.beginStructure();
            while (!argument.atEnd())
                items.append(toJson(argument.asVariant()));
            argument.endStructure();
            return items;
        case QDBusArgument::ArrayType:
            argument.beginArray();
            while (!argument.atEnd())
                items.append(toJson(argument.asVariant()));
            argument.endArray();
            return items;
        default:
            return toJson(argument.asVariant());
        }
    }
    if (value.userType() == QMetaType::QByteArray)
        return QString::fromLocal8Bit(value.toByteArray());
    return QJsonValue::fromVariant(value);
}

class PortalFileChooser : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)

public:
    explicit PortalFileChooser(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    { }
    QString answerUri; // empty: cancel

    [[nodiscard]] uint version() const { return 3; }

public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString &parent, const QString &title,
        const QVariantMap &options, const QDBusMessage &message)
    {
        return request(u"OpenFile"_s, parent, title, options, message);
    }
    QDBusObjectPath SaveFile(const QString &parent, const QString &title,
        const QVariantMap &options, const QDBusMessage &message)
    {
        return request(u"SaveFile"_s, parent, title, options, message);
    }

private:
    QDBusObjectPath request(const QString &method, const QString &parent, const QString &title,
        const QVariantMap &options, const QDBusMessage &message)
    {
        QJsonObject shown;
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            shown.insert(it.key(), toJson(it.value()));
        const QJsonObject line { { u"method"_s, method }, { u"parent"_s, parent },
            { u"title"_s, title }, { u"options"_s, shown } };
        std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);

        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString path = u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/'
            + options.value(u"handle_token"_s).toString();
        const QString uri = answerUri;
        // After the reply, as a portal answers once the user has chosen.
        QTimer::singleShot(50, this, [path, uri] {
            QDBusMessage response = QDBusMessage::createSignal(
                path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
            QVariantMap results;
            if (!uri.isEmpty())
                results.insert(u"uris"_s, QStringList { uri });
            response << uint(uri.isEmpty() ? 1 : 0) << results;
            QDBusConnection::sessionBus().send(response);
        });
        return QDBusObjectPath(path);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QObject portal;
    auto *settings = new PortalSettings(&portal);
    auto *chooser = new PortalFileChooser(&portal);
    settings->scheme = PortalSettings::parse(argc > 1 ? QByteArray(argv[1]) : "0");

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(
            u"/org/freedesktop/portal/desktop"_s, &portal, QDBusConnection::ExportAdaptors)
        || !bus.registerService(u"org.freedesktop.portal.Desktop"_s)) {
        std::fprintf(stderr, "fakeportal: cannot register on the session bus\n");
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line.startsWith("uri ") || line == "cancel") {
                chooser->answerUri = line == "cancel" ? QString() : QString::fromUtf8(line.mid(4));
                std::printf("answer set\n");
                std::fflush(stdout);
            } else {
                settings->scheme = PortalSettings::parse(line);
                Q_EMIT settings->SettingChanged(u"org.freedesktop.appearance"_s, u"color-scheme"_s,
                    QDBusVariant(settings->scheme));
            }
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fakeportal.moc"
