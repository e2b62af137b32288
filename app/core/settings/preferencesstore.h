#pragma once

#include <QObject>
#include <QSettings>

#include <optional>

// The per-user key-value store. Every write is flushed at once; QSettings
// replaces the file atomically, so a crash never leaves half a file behind.
class PreferencesStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesStore)

public:
    explicit PreferencesStore(const QString &filePath, QObject *parent = nullptr);

    // <config>/rudozu/preferences.ini in the user's standard configuration folder.
    [[nodiscard]] static QString defaultFilePath();

    [[nodiscard]] QString filePath() const { return m_settings.fileName(); }
    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;

    // Each returns false when the value did not reach the disk.
    [[nodiscard]] bool setBool(const QString &key, bool value);
    [[nodiscard]] bool setString(const QString &key, const QString &value);
    [[nodiscard]] bool remove(const QString &key);

private:
    [[nodiscard]] bool flush();

    QSettings m_settings;
};
