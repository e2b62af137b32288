#pragma once

#include <QObject>
#include <QSettings>

#include <memory>
#include <optional>

// The per-user key-value store. Every write is flushed at once; QSettings
// replaces the file atomically, so a crash never leaves half a file behind.
//
// A file that cannot be read is never written over: the store refuses every
// write. A file that can be read but not parsed is kept aside, beside it under
// keptAsidePath(), before the first write replaces it.
class PreferencesStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesStore)

public:
    enum class ReadStatus {
        Read, // read in full, or there is no file yet
        Unreadable, // the file is there but cannot be read; nothing is written
        Malformed, // the file could not be parsed in full; kept aside before a write
    };

    explicit PreferencesStore(const QString &filePath, QObject *parent = nullptr);
    ~PreferencesStore() override;

    // <config>/rudozu/preferences.ini in the user's standard configuration folder.
    [[nodiscard]] static QString defaultFilePath();

    [[nodiscard]] QString filePath() const { return m_filePath; }
    // How reading the file went when the store opened.
    [[nodiscard]] ReadStatus readStatus() const { return m_readStatus; }
    // Where a malformed file is kept (or will be, before the first write):
    // "<name>.unreadable-<date>-<time>.ini" beside it. Empty for other files.
    [[nodiscard]] QString keptAsidePath() const { return m_keptAsidePath; }

    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;

    // Each returns false when the value did not reach the disk: the result of
    // this write, never a failure left over from reading or from an earlier
    // write.
    [[nodiscard]] bool setBool(const QString &key, bool value);
    [[nodiscard]] bool setString(const QString &key, const QString &value);
    [[nodiscard]] bool remove(const QString &key);

private:
    [[nodiscard]] bool prepareWrite();
    [[nodiscard]] bool setAsideMalformedFile();
    [[nodiscard]] bool flush();
    void reopen();

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
    ReadStatus m_readStatus = ReadStatus::Read;
    QString m_keptAsidePath;
    bool m_keptAside = false;
};
