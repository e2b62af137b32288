#pragma once

// The Windows services behind the application's interfaces: thin Qt adapters
// over the cores in servicecores.h. Compiled only by a Windows build with Qt;
// this project's CI does not build them (the cores are tested under Wine).

#include "appearance.h"
#include "notificationservice.h"
#include "servicecores.h"
#include "themesetting.h"
#include "wakelock.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QTimer>
#include <QWindow>

#include <memory>

class Win32WakeLock final : public WakeLock
{
    Q_OBJECT

public:
    using WakeLock::WakeLock;
    void setEnabled(bool enabled) override { m_core.SetEnabled(enabled); }

private:
    rudozu::win32::DisplayWakeLock m_core;
};

// Shown through the tray area of `window`, after the same in-process delay as
// on Linux.
class Win32NotificationService final : public NotificationService
{
    Q_OBJECT

public:
    Win32NotificationService(HWND window, QObject *parent = nullptr)
        : NotificationService(parent)
        , m_core(window)
    { }
    // The tray's balloons have no buttons: the actions are not offered.
    void schedule(int id, const QString &title, const QString &body,
        std::chrono::microseconds delay, const NotificationActions & = {}) override
    {
        delete m_pending.take(id);
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, id, title, body] {
            delete m_pending.take(id);
            m_core.Show(title.toStdWString(), body.toStdWString());
        });
        m_pending.insert(id, timer);
        timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(delay));
    }
    // A balloon on screen cannot be taken back alone; it offers nothing that
    // could act, so only what is pending goes.
    void cancel(int id) override { delete m_pending.take(id); }
    void cancelAll() override
    {
        qDeleteAll(m_pending);
        m_pending.clear();
        m_core.CancelAll();
    }

private:
    rudozu::win32::TrayNotifier m_core;
    QHash<int, QTimer *> m_pending;
};

// Follows "AppsUseLightTheme" through the top-level window's messages.
class Win32Appearance final : public Appearance, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    using Appearance::Appearance;
    [[nodiscard]] bool prefersDark() const override
    {
        return rudozu::win32::AppsUseDarkTheme().value_or(false);
    }
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (rudozu::win32::IsThemeChangeMessage(msg->message, msg->lParam)
            && prefersDark() != m_lastDark) {
            m_lastDark = prefersDark();
            Q_EMIT prefersDarkChanged();
        }
        return false;
    }

private:
    bool m_lastDark = prefersDark();
};
