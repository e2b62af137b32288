#pragma once

#include "appearance.h"

#include <QDBusVariant>

#include <memory>

class QDBusPendingCallWatcher;

// Follows the freedesktop settings portal's "color-scheme" (1 = prefer dark).
// Without a portal the preference is light. The first reading is asked for
// at once and not waited for: a portal started on demand takes half a
// second to answer, which the start-up spends loading the screens instead;
// settle() takes the answer before the first frame.
class PortalAppearance final : public Appearance
{
    Q_OBJECT

public:
    explicit PortalAppearance(QObject *parent = nullptr);
    ~PortalAppearance() override;

    [[nodiscard]] bool prefersDark() const override { return m_dark; }
    void settle() override;

    // The value of color-scheme as the portal sends it, possibly wrapped in
    // further variants.
    [[nodiscard]] static bool isDarkScheme(const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setDark(bool dark);
    void takeFirstReading();

    bool m_dark = false;
    // The first reading while it is under way.
    std::unique_ptr<QDBusPendingCallWatcher> m_firstReading;
};
