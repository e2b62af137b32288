#pragma once

#include "appearance.h"

#include <QDBusVariant>

// Follows the freedesktop settings portal's "color-scheme" (1 = prefer dark).
// Without a portal the preference is light.
class PortalAppearance final : public Appearance
{
    Q_OBJECT

public:
    explicit PortalAppearance(QObject *parent = nullptr);

    [[nodiscard]] bool prefersDark() const override { return m_dark; }

    // The value of color-scheme as the portal sends it, possibly wrapped in
    // further variants.
    [[nodiscard]] static bool isDarkScheme(const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setDark(bool dark);

    bool m_dark = false;
};
