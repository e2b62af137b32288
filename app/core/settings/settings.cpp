/*
 * Keeps the sound setting in step with the preferences: a toggle is written to disk first, and
 * only a successful write changes the value in memory and signals it.
 */
#include "settings.h"

#include "preferencesstore.h"

// Sound starts on when nothing usable is stored.
SettingsNotifier::SettingsNotifier(PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_settings { preferences.getBool(soundKey).value_or(true), false }
{ }

void SettingsNotifier::toggleSound()
{
    const bool value = !m_settings.soundEnabled;
    if (!m_preferences.setBool(soundKey, value))
        return;
    setSettings(m_settings.copyWith(value));
}

void SettingsNotifier::setSettings(const Settings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}
