#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class ApplicationBus;
class LinkSource;
class QWindow;

// Keeps one instance per session. The first start owns the application's
// name on the session bus; a later start hands its links and files to it and
// ends. The instance raises its window when asked and passes what it is sent
// to the link source, exactly as links of its own command line.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Role {
        Instance, // this process runs the program and listens on the bus
        HandedOver, // the running instance took the arguments; end now
        Unguarded, // no usable bus: runs without keeping out a second start
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Claims `appId` on the session bus or hands `incoming` (links and file
    // URLs as text, as LinkSource::incomingTextFromArguments gives them) to
    // its owner. Unguarded writes one line on standard error.
    [[nodiscard]] Role start(const QString &appId, const QStringList &incoming);

    // Where requests go: `window` is raised and activated, links and files
    // go to `links`.
    void serve(QWindow *window, LinkSource *links);

    // The URIs of a request that may enter: what looks like a link
    // ("<scheme>://", kept even when it does not parse, for the link service
    // to log) and file: URLs, in order; anything else is left out.
    [[nodiscard]] static QList<QUrl> acceptedUris(const QStringList &uris);

private:
    void activate(const QVariantMap &platformData);
    void open(const QStringList &uris, const QVariantMap &platformData);

    ApplicationBus *m_bus = nullptr;
    QPointer<QWindow> m_window;
    QPointer<LinkSource> m_links;
};
