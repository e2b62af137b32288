#pragma once

#include "appearance.h"

#include <QDBusConnection>

#include <memory>

class QDBusMessage;
class QDBusPendingCallWatcher;

// Follows the freedesktop settings portal's "color-scheme" (1 = prefer dark).
// Without a portal, and while a portal answers with something other than a
// number, the preference is light. The first reading is asked for at once
// and not waited for: a portal started on demand takes half a second to
// answer, which the start-up spends loading the screens instead; settle()
// takes the answer before the first frame. A portal that goes away leaves
// the preference light; one that comes back is read again and followed.
class PortalAppearance final : public Appearance
{
    Q_OBJECT

public:
    explicit PortalAppearance(QObject *parent = nullptr);
    ~PortalAppearance() override;

    [[nodiscard]] bool prefersDark() const override { return m_dark; }
    void settle() override;

    // The value of color-scheme as the portal sends it, possibly wrapped in
    // further variants: dark for the number 1 only.
    [[nodiscard]] static bool isDarkScheme(const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage &message);

private:
    void read();
    void takeReading();
    void setDark(bool dark);

    QDBusConnection m_bus;
    bool m_dark = false;
    // The reading under way, if any.
    std::unique_ptr<QDBusPendingCallWatcher> m_reading;
};
