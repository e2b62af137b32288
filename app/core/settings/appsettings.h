#pragma once

#include <QObject>

class PreferencesStore;

// The user's settings: an immutable value.
struct Settings
{
    bool soundEnabled = true;
    bool vibrationEnabled = false;
    friend bool operator==(const Settings &, const Settings &) = default;
};

// Owns the current Settings, reads the sound switch from the store when
// created and writes it back on every toggle.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppSettings)
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool vibrationEnabled READ vibrationEnabled NOTIFY settingsChanged FINAL)

public:
    static inline const QString soundKey = QStringLiteral("soundEnabled");

    explicit AppSettings(PreferencesStore &preferences, QObject *parent = nullptr);

    [[nodiscard]] const Settings &settings() const { return m_settings; }
    [[nodiscard]] bool soundEnabled() const { return m_settings.soundEnabled; }
    [[nodiscard]] bool vibrationEnabled() const { return m_settings.vibrationEnabled; }

    // Writes the flipped switch; the state changes only once the store took it.
    Q_INVOKABLE void toggleSound();
    // There is no vibrator on the desktop: changes nothing.
    Q_INVOKABLE void toggleVibration() { }

Q_SIGNALS:
    void settingsChanged();

private:
    void setSettings(const Settings &settings);

    PreferencesStore &m_preferences;
    Settings m_settings;
};
