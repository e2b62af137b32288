#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One instance per session, the freedesktop way: the running program owns the
// well-known name of its application id on the session bus and answers
// org.freedesktop.Application (Activate, Open, ActivateAction) on the object
// path derived from the id. A later start finds the name taken and hands its
// links and files over with Open, or Activate when it has none.
//
// Whatever arrives over the bus is outside input: this class only passes it
// on as signals, and the receivers treat it like a command line.
class ApplicationBus : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationBus)

public:
    enum class Claim {
        Owned, // this process is the instance; requests arrive as signals
        Taken, // another process owns the name
        Failed, // no usable session bus, or the name could not be asked for
    };

    ApplicationBus(const QDBusConnection &bus, const QString &appId, QObject *parent = nullptr);
    ~ApplicationBus() override;

    // "/" and the id with "." as "/" and "-" as "_": org.example.rudozu gives
    // /org/example/rudozu.
    [[nodiscard]] static QString objectPath(const QString &appId);

    // Exports the interface and asks for the name, never queueing for it and
    // never taking it from its owner. `error` says why on Failed.
    [[nodiscard]] Claim claim(QString *error);

    // Calls Open(uris) on the name's owner, or Activate when `uris` is empty,
    // and waits for the answer (at most `timeoutMs`). False with the bus's
    // error text when the call fails.
    [[nodiscard]] static bool forward(const QDBusConnection &bus, const QString &appId,
        const QStringList &uris, const QVariantMap &platformData, QString *error,
        int timeoutMs = 5000);

    // The startup or activation token of this start, as platform data for
    // the owner ("activation-token" and "desktop-startup-id").
    [[nodiscard]] static QVariantMap platformDataFromEnvironment();
    // The token in platform data, or empty.
    [[nodiscard]] static QString activationToken(const QVariantMap &platformData);

Q_SIGNALS:
    void activateRequested(const QVariantMap &platformData);
    void openRequested(const QStringList &uris, const QVariantMap &platformData);
    void actionRequested(const QString &name, const QVariantMap &platformData);

private:
    QDBusConnection m_bus;
    QString m_appId;
    bool m_exported = false;
    bool m_owned = false;
};
