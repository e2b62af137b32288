#include "singleinstance.h"

#include "linksource.h"

#include <QLockFile>
#include <QWindow>

// On Windows the executable keeps a second copy from running (its mutex)
// before the application library is loaded: a start that gets this far is
// the only one, and nothing comes to it from later starts.
SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start(const QString &, const QStringList &, const QString &)
{
    return Role::Instance;
}

void SingleInstance::serve(QWindow *window, LinkSource *links)
{
    m_window = window;
    m_links = links;
}
