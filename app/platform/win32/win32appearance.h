#pragma once

#include "appearance.h"

#include <QAbstractNativeEventFilter>

// The user's "AppsUseLightTheme", followed as Windows announces its changes
// (WM_SETTINGCHANGE "ImmersiveColorSet" to the top-level windows). A value
// that is missing or not a DWORD is light, as Windows takes it.
class Win32Appearance final : public Appearance, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32Appearance)

public:
    explicit Win32Appearance(QObject *parent = nullptr);
    ~Win32Appearance() override;

    [[nodiscard]] bool prefersDark() const override { return m_dark; }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool m_dark = false;
};
