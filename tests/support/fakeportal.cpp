// A stand-in for the desktop's settings portal on a private session bus.
// Answers org.freedesktop.portal.Settings.Read("org.freedesktop.appearance",
// "color-scheme") with the value given as the first argument; each line
// read from standard input ("0", "1", "2") becomes the new value and is
// announced with SettingChanged. Prints "ready" once the name is owned.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

class PortalSettings : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PortalSettings settings;
    settings.scheme = argc > 1 ? QByteArray(argv[1]).toUInt() : 0;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(u"/org/freedesktop/portal/desktop"_s, &settings,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        || !bus.registerService(u"org.freedesktop.portal.Desktop"_s)) {
        std::fprintf(stderr, "fakeportal: cannot register on the session bus\n");
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[32] = {};
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            app.quit();
            return;
        }
        settings.scheme = QByteArray(line, n).trimmed().toUInt();
        Q_EMIT settings.SettingChanged(
            u"org.freedesktop.appearance"_s, u"color-scheme"_s, QDBusVariant(settings.scheme));
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fakeportal.moc"
