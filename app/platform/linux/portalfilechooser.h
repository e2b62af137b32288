#pragma once

#include "filechooser.h"

#include <QDBusArgument>
#include <QPointer>
#include <QVariantMap>
#include <QWindow>

class QDBusPendingCallWatcher;

// The desktop's file chooser through the XDG desktop portal's FileChooser.
// Whether the portal has one is asked at start and not waited for: until it
// has answered, isAvailable() is false and the toolkit's dialog is used.
// Setting RUDOZU_FILE_DIALOG=builtin keeps the toolkit's dialog.
class PortalFileChooser final : public FileChooser
{
    Q_OBJECT

public:
    explicit PortalFileChooser(QObject *parent = nullptr);
    ~PortalFileChooser() override;

    [[nodiscard]] bool isAvailable() const override { return m_available; }
    // Waits for the answer to whether the portal is there.
    void settle();
    QCoro::Task<std::optional<QString>> choose(Request request) override;

    // The window that the chooser is to be modal to.
    void setParentWindow(QWindow *window) { m_window = window; }
    // Or its name as the portal reads it ("x11:<hex id>"), where it has no
    // window of this process.
    void setParentWindow(const QString &handle) { m_parentWindow = handle; }
    // The portal's name of `window`: "x11:<hex id>" on X11, empty elsewhere.
    [[nodiscard]] static QString windowHandle(QWindow *window);

    // The path of a request object that the portal makes for `sender` (the
    // connection's unique name) and `token`.
    [[nodiscard]] static QString requestPath(const QString &sender, const QString &token);
    // The options of a request, as the portal reads them.
    [[nodiscard]] static QVariantMap options(const Request &request, const QString &token);

private:
    void takeProbe();

    bool m_available = false;
    QPointer<QWindow> m_window;
    QString m_parentWindow;
    int m_lastToken = 0;
    QDBusPendingCallWatcher *m_probe = nullptr;
};

// The portal's filter list: a(sa(us)), each filter a name and its rules,
// each rule 0 and a glob (or 1 and a MIME type).
struct PortalFilterRule
{
    uint kind = 0;
    QString pattern;
};
struct PortalFilter
{
    QString name;
    QList<PortalFilterRule> rules;
};
using PortalFilters = QList<PortalFilter>;

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilterRule &rule);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilterRule &rule);
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter);

Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)
Q_DECLARE_METATYPE(PortalFilters)
