#pragma once

#include "inidocument.h"

#include <QObject>

#include <optional>

// The per-user key-value store, kept in an INI file that QSettings reads and
// writes alike. Every write replaces the whole file durably (a new file in
// the same folder, synced, renamed over the old one): a failed or
// interrupted write leaves the previous file as it was, and is reported.
//
// The file is read once, strictly, without ever blocking. A file that cannot
// be read, or a path that leads to something other than a regular file (a
// folder, a pipe, a device), is never written: every write is refused. A
// file that can be read but not understood in full is copied beside it,
// under keptAsidePath(), before the first write replaces it; what could be
// read goes on. A symbolic link to a regular file is written through: the
// file it points at is replaced, the link stays.
class PreferencesStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesStore)
    // The last write failed (or none can be made in this run).
    Q_PROPERTY(bool writeFailing READ writeFailing NOTIFY writeFailingChanged FINAL)

public:
    enum class ReadStatus {
        Read, // read in full, or there is no file yet
        Unreadable, // the file is there but cannot be read; nothing is written
        NotAFile, // the path leads to something other than a file; nothing is written
        Malformed, // the file could not be understood in full; kept aside before a write
    };

    // Larger files are not read: a preferences file holds a few lists.
    static constexpr qint64 maxFileSize = 32 * 1024 * 1024;

    explicit PreferencesStore(const QString &filePath, QObject *parent = nullptr);
    ~PreferencesStore() override;

    // <config>/rudozu/preferences.ini in the user's standard configuration folder.
    [[nodiscard]] static QString defaultFilePath();

    [[nodiscard]] QString filePath() const { return m_filePath; }
    // How reading the file went when the store opened.
    [[nodiscard]] ReadStatus readStatus() const { return m_readStatus; }
    // Why the file was not read in full (for the log); empty when it was.
    [[nodiscard]] QString readProblem() const { return m_readProblem; }
    // Where a malformed file is kept (copied when the store opens, or else
    // before the first write): "<name>.unreadable-<date>-<time>.ini" beside
    // it. Empty for other files.
    [[nodiscard]] QString keptAsidePath() const { return m_keptAsidePath; }
    // The malformed file's copy exists.
    [[nodiscard]] bool isKeptAside() const { return m_keptAside; }

    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;

    // Each returns false when the value did not reach the disk: the result of
    // this write, never a failure left over from reading or from an earlier
    // write. A value that was not written is not kept either.
    [[nodiscard]] bool setBool(const QString &key, bool value);
    [[nodiscard]] bool setString(const QString &key, const QString &value);
    [[nodiscard]] bool remove(const QString &key);

    [[nodiscard]] bool writeFailing() const { return m_writeFailing; }
    // Why the last write failed; empty after a success.
    [[nodiscard]] QString lastWriteError() const { return m_lastWriteError; }

Q_SIGNALS:
    void writeFailingChanged();

private:
    void read();
    [[nodiscard]] bool keepAside();
    [[nodiscard]] bool write(const IniDocument &document);
    void setWriteResult(const QString &error);

    QString m_filePath;
    IniDocument m_document;
    ReadStatus m_readStatus = ReadStatus::Read;
    QString m_readProblem;
    QString m_keptAsidePath;
    QByteArray m_malformedData;
    bool m_tooLarge = false;
    bool m_keptAside = false;
    bool m_writeFailing = false;
    QString m_lastWriteError;
};
