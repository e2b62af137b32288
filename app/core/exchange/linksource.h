#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// The application-link service: incoming links (URIs) as a stream, the
// signal linkReceived. Links that arrive while nobody listens are kept and
// delivered, in order and from the event loop, once a receiver has connected;
// so the links of the command line reach the main screen once it is up.
class LinkSource : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkSource)

public:
    explicit LinkSource(QObject *parent = nullptr);

    // Hands a link to the stream.
    void deliver(const QUrl &link);

    // Whether a text is meant as a link: "<scheme>://..." with any scheme
    // but file. Plain words, options and paths are not.
    [[nodiscard]] static bool looksLikeLink(const QString &text);
    // The arguments that look like links, each as a QUrl of strict parsing.
    // One that does not parse stays in as an invalid QUrl, so that the link
    // service can say why it drops it.
    [[nodiscard]] static QList<QUrl> linksFromArguments(const QStringList &arguments);
    // The links and the files among the arguments, in their order: links as
    // above, file: URLs, and paths of existing files (relative ones against
    // `workingDirectory`) as file: URLs. Anything else is left out.
    [[nodiscard]] static QList<QUrl> incomingFromArguments(
        const QStringList &arguments, const QString &workingDirectory);
    // The same as text, to hand to another process: a link exactly as it was
    // given (one that does not parse included), a file as its encoded URL.
    [[nodiscard]] static QStringList incomingTextFromArguments(
        const QStringList &arguments, const QString &workingDirectory);

Q_SIGNALS:
    void linkReceived(const QUrl &link);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    [[nodiscard]] bool hasReceivers() const;
    void queueDelivery();
    void deliverKept();

    QList<QUrl> m_kept;
    bool m_deliveryQueued = false;
};
