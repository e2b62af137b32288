/*
 * Loads the sound switch, on when nothing is stored, and on a toggle writes to the store before
 * changing the state and signalling.
 */
#include "appsettings.h"

#include "preferencesstore.h"

AppSettings::AppSettings(PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_settings { preferences.getBool(soundKey).value_or(true), false }
{ }

void AppSettings::toggleSound()
{
    const bool value = !m_settings.soundEnabled;
    if (!m_preferences.setBool(soundKey, value))
        return;
    Settings changed = m_settings;
    changed.soundEnabled = value;
    setSettings(changed);
}

void AppSettings::setSettings(const Settings &settings)
{
    if (settings == m_settings)
        return;
    // Assigned before the signal, so slots already read the new value.
    m_settings = settings;
    Q_EMIT settingsChanged();
}
