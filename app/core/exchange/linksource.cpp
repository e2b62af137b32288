/*
 * Picks links and files out of program arguments, and passes links to the receivers of
 * linkReceived, holding them in m_kept while there are none. A new connection, or a link that
 * lands behind waiting ones, goes through queueDelivery to deliverKept, which empties the list
 * from the event loop. The argument functions are static and do not touch that state.
 */
#include "linksource.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

LinkSource::LinkSource(QObject *parent)
    : QObject(parent)
{ }

void LinkSource::deliver(const QUrl &link)
{
    if (m_kept.isEmpty() && hasReceivers()) {
        Q_EMIT linkReceived(link);
        return;
    }
    // Behind the links that still wait, to keep the order.
    m_kept.append(link);
    if (hasReceivers())
        queueDelivery();
}

bool LinkSource::looksLikeLink(const QString &text)
{
    // Requiring "://" keeps out a path such as C:\list.txt, whose drive letter would otherwise
    // pass as a scheme.
    static const QRegularExpression link(u"^[A-Za-z][A-Za-z0-9+.-]*://"_s);
    return link.match(text).hasMatch() && !text.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

QList<QUrl> LinkSource::linksFromArguments(const QStringList &arguments)
{
    QList<QUrl> links;
    for (const QString &argument : arguments) {
        if (looksLikeLink(argument))
            links.append(QUrl(argument, QUrl::StrictMode));
    }
    return links;
}

QList<QUrl> LinkSource::incomingFromArguments(
    const QStringList &arguments, const QString &workingDirectory)
{
    QList<QUrl> incoming;
    for (const QString &text : incomingTextFromArguments(arguments, workingDirectory))
        incoming.append(QUrl(text, QUrl::StrictMode));
    return incoming;
}

QStringList LinkSource::incomingTextFromArguments(
    const QStringList &arguments, const QString &workingDirectory)
{
    QStringList incoming;
    const QDir base(workingDirectory);
    for (const QString &argument : arguments) {
        // An empty argument would resolve to the working directory itself, which exists.
        if (argument.isEmpty())
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        // A file: URL is kept without checking that the file exists; only plain paths are looked
        // up.
        if ((url.isValid() && url.isLocalFile() && url.scheme() == u"file")
            || looksLikeLink(argument)) {
            incoming.append(argument);
        } else if (const QFileInfo file(base.absoluteFilePath(argument)); file.exists()) {
            incoming.append(
                QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded));
        }
    }
    return incoming;
}

void LinkSource::connectNotify(const QMetaMethod &signal)
{
    // Qt calls this from within connect(), so delivery is queued to let the receiver finish
    // setting up.
    if (signal == QMetaMethod::fromSignal(&LinkSource::linkReceived))
        queueDelivery();
}

bool LinkSource::hasReceivers() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LinkSource::linkReceived));
}

void LinkSource::queueDelivery()
{
    if (m_kept.isEmpty() || m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &LinkSource::deliverKept, Qt::QueuedConnection);
}

void LinkSource::deliverKept()
{
    // Cleared before emitting, so that a link kept from now on can queue another run.
    m_deliveryQueued = false;
    // Receivers are checked before each link: if the last one disconnects while handling a link,
    // the rest stay kept.
    while (!m_kept.isEmpty() && hasReceivers())
        Q_EMIT linkReceived(m_kept.takeFirst());
}
