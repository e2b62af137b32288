#include "preferencesstore.h"

#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStorage, "rudozu.storage", QtInfoMsg)

namespace {

// QSettings guards each write with "<file>.lock". A writer killed right after
// creating that file leaves it empty, and the next write would wait until it
// counts as stale (30 s) with the program frozen. Such a lock, which names no
// owner, is removed when the store opens; a lock with an owner is left to
// QLockFile's own rules.
void removeAbandonedLock(const QString &filePath)
{
    QLockFile lock(filePath + u".lock"_s);
    if (lock.tryLock(0)) {
        lock.unlock();
        return;
    }
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (lock.error() == QLockFile::LockFailedError && !lock.getLockInfo(&pid, &hostName, &appName)
        && lock.removeStaleLockFile())
        qCInfo(lcStorage) << "removed an abandoned lock of" << filePath;
}

} // namespace

PreferencesStore::PreferencesStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_settings(filePath, QSettings::IniFormat)
{
    // Only writes take the lock; reading the file needs none.
    removeAbandonedLock(filePath);
}

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/rudozu/preferences.ini"_s;
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_settings.contains(key);
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    // The INI format keeps every value as text.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    if (text == "true"_L1)
        return true;
    if (text == "false"_L1)
        return false;
    return std::nullopt;
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return value.toString();
}

bool PreferencesStore::setBool(const QString &key, bool value)
{
    m_settings.setValue(key, value);
    return flush();
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    m_settings.setValue(key, value);
    return flush();
}

bool PreferencesStore::remove(const QString &key)
{
    m_settings.remove(key);
    return flush();
}

bool PreferencesStore::flush()
{
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError)
        return true;
    qCWarning(lcStorage) << "cannot write" << m_settings.fileName() << m_settings.status();
    return false;
}
