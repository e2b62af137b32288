#include "singleinstance.h"

#include "linksource.h"
#include "win32handoverreceiver.h"

#include <QLockFile>
#include <QWindow>

#include <windows.h>

// On Windows the executable keeps a second copy from running (its mutex)
// before the application library is loaded, and hands that copy's command
// line to this one's window (Win32HandOverReceiver): a start that gets this
// far is the only one.
SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start(const QString &, const QStringList &, const QString &)
{
    return Role::Instance;
}

// What a second start hands over reaches the link source as this run's own
// command line did: links and files, relative names against the second
// start's working folder.
void SingleInstance::serve(QWindow *window, LinkSource *links)
{
    m_window = window;
    m_links = links;
    auto *receiver = new Win32HandOverReceiver(this);
    connect(receiver, &Win32HandOverReceiver::received, this,
        [this](const QString &folder, const QStringList &arguments) {
            activate({});
            if (!m_links)
                return;
            for (const QUrl &url : LinkSource::incomingFromArguments(arguments, folder))
                m_links->deliver(url);
        });
}

// The host's window to the front, restored when it was minimised: the second
// start has allowed it (AllowSetForegroundWindow).
void SingleInstance::activate(const QVariantMap &)
{
    if (!m_window)
        return;
    const HWND top = GetAncestor(reinterpret_cast<HWND>(m_window->winId()), GA_ROOT);
    if (IsIconic(top))
        ShowWindow(top, SW_RESTORE);
    SetForegroundWindow(top);
}
