#include "singleinstance.h"

#include "applicationbus.h"
#include "linksource.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcInstance, "rudozu.instance.shell", QtInfoMsg)

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start(const QString &appId, const QStringList &uris)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();

    QString error;
    // Twice: the owner may end between our claim and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_bus)
            m_bus = new ApplicationBus(bus, appId, this);
        switch (m_bus->claim(&error)) {
        case ApplicationBus::Claim::Owned:
            // The name goes as soon as the program ends, so that a start
            // meanwhile becomes the next instance instead of calling this one.
            connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
                delete m_bus;
                m_bus = nullptr;
            });
            connect(m_bus, &ApplicationBus::activateRequested, this, &SingleInstance::activate);
            connect(m_bus, &ApplicationBus::openRequested, this, &SingleInstance::open);
            connect(m_bus, &ApplicationBus::actionRequested, this,
                [](const QString &name) { qCInfo(lcInstance) << "no such action:" << name; });
            return Role::Instance;
        case ApplicationBus::Claim::Taken:
            if (ApplicationBus::forward(
                    bus, appId, uris, ApplicationBus::platformDataFromEnvironment(), &error))
                return Role::HandedOver;
            continue;
        case ApplicationBus::Claim::Failed:
            break;
        }
        break;
    }
    delete m_bus;
    m_bus = nullptr;
    std::fprintf(stderr, "rudozu: cannot keep a second instance from starting (%s)\n",
        qUtf8Printable(error.simplified()));
    return Role::Unguarded;
}

void SingleInstance::serve(QWindow *window, LinkSource *links)
{
    m_window = window;
    m_links = links;
}

QList<QUrl> SingleInstance::acceptedUris(const QStringList &uris)
{
    QList<QUrl> accepted;
    for (const QString &text : uris) {
        const QUrl url(text, QUrl::StrictMode);
        // A link that does not parse goes on too: the link service logs why
        // it drops it.
        if ((url.isValid() && url.isLocalFile() && url.scheme() == u"file")
            || LinkSource::looksLikeLink(text))
            accepted.append(url);
    }
    return accepted;
}

void SingleInstance::activate(const QVariantMap &platformData)
{
    if (!m_window)
        return;
    const QString token = ApplicationBus::activationToken(platformData);
    // Wayland's activation protocol takes the token from there when the
    // window asks to be activated.
    if (!token.isEmpty() && QGuiApplication::platformName() == u"wayland")
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    if (m_window->visibility() == QWindow::Minimized)
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void SingleInstance::open(const QStringList &uris, const QVariantMap &platformData)
{
    activate(platformData);
    if (!m_links)
        return;
    for (const QUrl &url : acceptedUris(uris))
        m_links->deliver(url);
}
