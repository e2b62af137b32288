#include "preferencesstore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <utility>
#include <vector>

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

// "preferences.ini" -> "preferences.unreadable-20240131-120000.ini", beside it;
// a number is added when that name is taken.
QString keptAsideName(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString stem = info.path() + u'/' + info.completeBaseName() + u".unreadable-"_s
        + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = stem + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + u'-' + QString::number(n) + suffix;
    return candidate;
}

} // namespace

PreferencesStore::PreferencesStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    // Only writes take the lock; reading the file needs none.
    removeAbandonedLock(filePath);
    reopen();
    switch (m_settings->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        m_readStatus = ReadStatus::Unreadable;
        qCWarning(lcStorage).noquote()
            << u"cannot read %1; it is left as it is and nothing is written to it"_s.arg(
                   filePath);
        break;
    case QSettings::FormatError:
        m_readStatus = ReadStatus::Malformed;
        m_keptAsidePath = keptAsideName(filePath);
        qCWarning(lcStorage).noquote()
            << u"cannot parse %1; it is kept as %2 before it is written"_s.arg(
                   filePath, m_keptAsidePath);
        break;
    }
}

PreferencesStore::~PreferencesStore() = default;

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/rudozu/preferences.ini"_s;
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const QVariant value = m_settings->value(key);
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
    const QVariant value = m_settings->value(key);
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return value.toString();
}

bool PreferencesStore::setBool(const QString &key, bool value)
{
    if (!prepareWrite())
        return false;
    m_settings->setValue(key, value);
    return flush();
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    if (!prepareWrite())
        return false;
    m_settings->setValue(key, value);
    return flush();
}

bool PreferencesStore::remove(const QString &key)
{
    if (!prepareWrite())
        return false;
    m_settings->remove(key);
    return flush();
}

bool PreferencesStore::prepareWrite()
{
    switch (m_readStatus) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Unreadable:
        qCWarning(lcStorage).noquote() << u"not written: %1 could not be read"_s.arg(m_filePath);
        return false;
    case ReadStatus::Malformed:
        if (!m_keptAside && !setAsideMalformedFile())
            return false;
        break;
    }
    // QSettings keeps the first error it meets for the rest of its life; a
    // fresh one reports what the next write does.
    if (m_settings->status() != QSettings::NoError)
        reopen();
    return true;
}

bool PreferencesStore::setAsideMalformedFile()
{
    // What could be parsed goes on in the new file.
    std::vector<std::pair<QString, QVariant>> values;
    for (const QString &key : m_settings->allKeys())
        values.emplace_back(key, m_settings->value(key));
    m_settings.reset();
    if (!QFile::rename(m_filePath, m_keptAsidePath)) {
        qCWarning(lcStorage).noquote()
            << u"not written: %1 cannot be kept as %2"_s.arg(m_filePath, m_keptAsidePath);
        reopen();
        return false;
    }
    m_keptAside = true;
    qCInfo(lcStorage).noquote() << u"kept %1 as %2"_s.arg(m_filePath, m_keptAsidePath);
    reopen();
    for (const auto &[key, value] : values)
        m_settings->setValue(key, value);
    return true;
}

bool PreferencesStore::flush()
{
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcStorage) << "cannot write" << m_filePath << m_settings->status();
    return false;
}

void PreferencesStore::reopen()
{
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}
