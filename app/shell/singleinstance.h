#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class ApplicationBus;
class QLockFile;
class LinkSource;
class QWindow;

// Keeps one instance per session. The first start owns the application's
// name on the session bus; a later start hands its links and files to it and
// ends. The instance raises its window when asked and passes what it is sent
// to the link source, exactly as links of its own command line. Where the bus
// cannot be used, a lock file beside the preferences keeps a second start from
// running on the same lists; it cannot hand anything over.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Role {
        Instance, // this process runs the program and listens on the bus
        HandedOver, // the running instance took the arguments; end now
        Locked, // no usable bus: runs, and its lock file keeps a second start out
        Refused, // no usable bus and another process holds the lock: end now
        Unguarded, // neither bus nor lock: runs without keeping out a second start
    };

    // What taking a lock file came to.
    struct LockClaim
    {
        enum class Outcome {
            Held, // this process holds it now
            HeldElsewhere, // a running process holds it (`pid`, or 0 when unknown)
            Failed, // it cannot be made (`reason`)
        };
        Outcome outcome = Outcome::Failed;
        qint64 pid = 0;
        QString reason;
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Claims `appId` on the session bus or hands `incoming` (links and file
    // URLs as text, as LinkSource::incomingTextFromArguments gives them) to
    // its owner. Without a usable bus it takes the lock beside
    // `preferencesFile` instead; Locked, Refused and Unguarded each write one
    // line on standard error, Refused one more when there was something to
    // hand over (it cannot be, and what to do instead).
    [[nodiscard]] Role start(
        const QString &appId, const QStringList &incoming, const QString &preferencesFile);

    // Takes `lock` without waiting. A lock whose process has ended, or which
    // names no process, is taken over.
    [[nodiscard]] static LockClaim claimLock(QLockFile &lock);

    // The lock file of the lists in `preferencesFile`'s folder.
    [[nodiscard]] static QString lockFilePath(const QString &preferencesFile);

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
    // Held for the life of the process; the file goes with it.
    std::unique_ptr<QLockFile> m_lock;
    QPointer<QWindow> m_window;
    QPointer<LinkSource> m_links;
};
