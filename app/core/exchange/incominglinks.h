#pragma once

#include "result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class LinkSource;

// Lets a list arrive from outside: a share link from the link source, or a
// share text handed over as it is (handleDeepLink). Either way the
// share text is decoded and the object handed to onListReceived, which can
// only import it as a list. Failures go to the debug log with the prefix
// "[Rudozu] Deep link error: ", and to the user (failed): a broken "Open in
// Rudozu" link must not seem to do nothing.
class IncomingLinks : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IncomingLinks)

public:
    using ListReceiver = std::function<void(nlohmann::ordered_json payload)>;

    // Nothing is subscribed yet.
    explicit IncomingLinks(ListReceiver onListReceived, QObject *parent = nullptr);
    ~IncomingLinks() override;

    // Subscribes handleAppLink to the links of `linkService`. The link
    // service can be set only once: a second call logs and returns false.
    bool initialize(LinkSource &linkService);

    // A link with a query parameter `data` (scheme, host and path are not
    // looked at). A link that did not parse, or has no `data`, is dropped
    // with the log line and its reason. A file: URL names a file that is
    // read as an imported file is.
    void handleAppLink(const QUrl &uri);
    // A share text exactly as given.
    void handleDeepLink(const QString &data);

    // Ends the link subscription.
    void stop();

    // What the user is told of a link that holds no list that can be read.
    [[nodiscard]] static QString unreadableLinkMessage();

    // The value of the last parameter `name` in a percent-encoded query,
    // decoded as a query component ("+" is a space, %XX a byte of UTF-8); a
    // parameter without "=" has the empty value. Nothing when the parameter
    // is absent. Fails with the line for the debug log for a malformed escape
    // or UTF-8.
    static Result<std::optional<QString>> queryParameter(
        QStringView encodedQuery, QStringView name);

Q_SIGNALS:
    // A link or file was dropped; `message` tells the user why, in the
    // user's language ("Cannot open file" for a file).
    void failed(const QString &message);

private:
    void fail(const QString &logText, const QString &message);

    ListReceiver m_onListReceived;
    QPointer<LinkSource> m_linkService;
    QMetaObject::Connection m_linkSubscription;
};
