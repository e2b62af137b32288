#include "singleinstance.h"

#include "applicationbus.h"
#include "linksource.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcInstance, "rudozu.instance.shell", QtInfoMsg)

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start(
    const QString &appId, const QStringList &uris, const QString &preferencesFile)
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
            // The lock too, so that a start without the bus (another login,
            // a script) does not run on the same lists. The name on the bus
            // decides: a copy without the bus that holds the lock is only
            // logged.
            {
                auto lock = std::make_unique<QLockFile>(lockFilePath(preferencesFile));
                const LockClaim claim = claimLock(*lock);
                if (claim.outcome == LockClaim::Outcome::Held)
                    m_lock = std::move(lock);
                else
                    qCWarning(lcInstance).noquote()
                        << "the lock" << lock->fileName() << "is not held by this instance:"
                        << (claim.outcome == LockClaim::Outcome::HeldElsewhere
                                   ? u"process %1 holds it"_s.arg(claim.pid)
                                   : claim.reason);
            }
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

    // Without the bus nothing can be handed over, but two copies must still
    // not write over each other's lists.
    auto lock = std::make_unique<QLockFile>(lockFilePath(preferencesFile));
    const LockClaim claim = claimLock(*lock);
    const QString path = QDir::toNativeSeparators(lock->fileName());
    switch (claim.outcome) {
    case LockClaim::Outcome::Held:
        m_lock = std::move(lock);
        std::fprintf(stderr,
            "rudozu: no session bus (%s); the lock %s keeps a second instance out, but a second "
            "start cannot hand its links to this one\n",
            qUtf8Printable(error.simplified()), qUtf8Printable(path));
        return Role::Locked;
    case LockClaim::Outcome::HeldElsewhere:
        if (claim.pid > 0)
            std::fprintf(stderr,
                "Rudozu is already running (the lock %s is held by process %lld); this copy "
                "ends.\n",
                qUtf8Printable(path), static_cast<long long>(claim.pid));
        else
            std::fprintf(stderr,
                "Rudozu is already running (the lock %s is held by another process); this copy "
                "ends.\n",
                qUtf8Printable(path));
        if (!uris.isEmpty())
            std::fprintf(stderr,
                "rudozu: without a session bus the links and files given cannot be handed to the "
                "running copy: paste a link into its window (Ctrl+V), or open a file there with "
                "Import (Ctrl+O) or by dropping it onto the window.\n");
        return Role::Refused;
    case LockClaim::Outcome::Failed:
        break;
    }
    std::fprintf(stderr, "rudozu: cannot keep a second instance from starting (%s; %s)\n",
        qUtf8Printable(error.simplified()), qUtf8Printable(claim.reason));
    return Role::Unguarded;
}

SingleInstance::LockClaim SingleInstance::claimLock(QLockFile &lock)
{
    // Only a lock whose process has ended is stale, however old it is: a
    // program may run for weeks.
    lock.setStaleLockTime(0);
    const QFileInfo file(lock.fileName());
    if (!QDir().mkpath(file.absolutePath()))
        return { LockClaim::Outcome::Failed, 0,
            u"cannot make the folder "_s + file.absolutePath() };
    // tryLock takes over a lock whose process is gone by itself. A file
    // that names no process (cut short while it was written) is removed
    // here, which fails while its maker still holds it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock.tryLock(0))
            return { LockClaim::Outcome::Held, 0, {} };
        if (lock.error() != QLockFile::LockFailedError)
            break;
        qint64 pid = 0;
        QString hostName;
        QString appName;
        if (lock.getLockInfo(&pid, &hostName, &appName) && pid > 0)
            return { LockClaim::Outcome::HeldElsewhere, pid, {} };
        if (!lock.removeStaleLockFile())
            return { LockClaim::Outcome::HeldElsewhere, 0, {} };
    }
    const QString reason = lock.error() == QLockFile::PermissionError
        ? u"cannot write the lock "_s + file.absoluteFilePath()
        : u"cannot take the lock "_s + file.absoluteFilePath();
    return { LockClaim::Outcome::Failed, 0, reason };
}

QString SingleInstance::lockFilePath(const QString &preferencesFile)
{
    return QFileInfo(preferencesFile).dir().filePath(u"instance.lock"_s);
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
