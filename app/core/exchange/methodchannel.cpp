/*
 * Routes calls by channel name through one process-wide table of handlers. setMethodCallHandler
 * fills or clears an entry, and invokeMethod looks it up and awaits its answer. Each entry records
 * its owner, so a channel object cannot remove a handler that another object of the same name has
 * set since.
 */
#include "methodchannel.h"

#include <QHash>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

struct Registration
{
    const MethodChannel *owner = nullptr;
    MethodChannel::Handler handler;
};

// Only ever touched on the UI thread.
QHash<QString, Registration> &registry()
{
    static QHash<QString, Registration> channels;
    return channels;
}

} // namespace

MethodChannel::MethodChannel(QString name)
    : m_name(std::move(name))
{ }

MethodChannel::~MethodChannel()
{
    const auto it = registry().constFind(m_name);
    if (it != registry().cend() && it->owner == this)
        registry().erase(it);
}

void MethodChannel::setMethodCallHandler(Handler handler)
{
    if (handler)
        registry().insert(m_name, { this, std::move(handler) });
    else if (registry().value(m_name).owner == this)
        registry().remove(m_name);
}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(
    QString channel, QString method, QVariant arguments)
{
    // A copy, so that a handler replaced during the call finishes its call.
    const Handler handler = registry().value(channel).handler;
    if (!handler)
        co_return MethodResult::notImplemented();
    try {
        // Awaited inside the try, so that exceptions thrown after the handler has suspended are
        // caught too.
        co_return co_await handler(std::move(method), std::move(arguments));
    } catch (const std::exception &e) {
        co_return MethodResult::error(u"error"_s, QString::fromUtf8(e.what()));
    }
}
