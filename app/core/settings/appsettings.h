#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class PreferencesStore;

// The user's settings: an immutable value.
struct Settings
{
    bool soundEnabled = true;
    bool vibrationEnabled = false;

    [[nodiscard]] Settings copyWith(std::optional<bool> soundEnabled = std::nullopt,
        std::optional<bool> vibrationEnabled = std::nullopt) const
    {
        return { soundEnabled.value_or(this->soundEnabled),
            vibrationEnabled.value_or(this->vibrationEnabled) };
    }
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

// A process-wide access point whose value start-up supplies. Reading one that
// start-up did not supply is a programming error and throws.
template<typename T> class AccessPoint
{
public:
    explicit AccessPoint(const char *name)
        : m_name(name)
    { }

    void overrideWith(std::function<T *()> create)
    {
        m_create = std::move(create);
        m_value = nullptr;
    }
    void reset()
    {
        m_create = nullptr;
        m_value = nullptr;
    }
    [[nodiscard]] T &read()
    {
        if (!m_value) {
            if (!m_create)
                throw std::logic_error(std::string(m_name) + " was not supplied at start-up");
            m_value = m_create();
        }
        return *m_value;
    }

private:
    const char *m_name;
    std::function<T *()> m_create;
    T *m_value = nullptr;
};
