/*
 * Holds preferences as keys and texts in memory and rewrites the whole file for each change. The
 * constructor reads the file once, and the status that reading leaves decides whether later writes
 * go ahead, are refused, or must first put the old file aside. Getters answer from the document in
 * memory, without going back to the disk. Setters change a copy and pass it to write(), which
 * adopts the copy only after the file has been replaced, so a failed write leaves the values in
 * memory as they were.
 */
#include "preferencesstore.h"

#include "durablefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>

#include <shlobj.h>
#endif

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStorage, "rudozu.storage", QtInfoMsg)

namespace {

// "preferences.ini" -> "preferences.unreadable-20240131-120000.ini", beside it;
// a number is added when that name is taken.
QString keptAsideName(const QString &filePath)
{
    const QFileInfo info(filePath);
    // completeBaseName() cuts at the last dot only, so "a.b.ini" gives the stem "a.b" and the
    // suffix "ini".
    const QString stem = info.path() + u'/' + info.completeBaseName() + u".unreadable-"_s
        + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = stem + suffix;
    // exists() follows links and is false for one whose target is gone, hence the second test. The
    // first number added is 2, as in "preferences.unreadable-20240131-120000-2.ini".
    for (int n = 2; QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + u'-' + QString::number(n) + suffix;
    return candidate;
}

} // namespace

PreferencesStore::PreferencesStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    read();
    // A write killed before its rename leaves its new file behind; one that
    // is a minute old belongs to no write that is still going on.
    if (m_readStatus == ReadStatus::Read || m_readStatus == ReadStatus::Malformed)
        DurableFile::removeUnfinished(filePath, 60);
    switch (m_readStatus) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Unreadable:
        qCWarning(lcStorage).noquote()
            << u"cannot read %1 (%2); it is left as it is and nothing is written to it"_s.arg(
                   filePath, m_readProblem);
        break;
    case ReadStatus::NotAFile:
        qCWarning(lcStorage).noquote()
            << u"not a regular file: %1; nothing is read from it or written to it"_s.arg(
                   m_readProblem);
        break;
    case ReadStatus::Malformed:
        // Chosen once, here, so that a later attempt in write() aims at the same name that was
        // logged.
        m_keptAsidePath = keptAsideName(filePath);
        qCWarning(lcStorage).noquote()
            << u"cannot parse %1 (%2); it is kept as %3 before it is written"_s.arg(
                   filePath, m_readProblem, m_keptAsidePath);
        // Now, so that the copy is there when the user is told about it; a
        // failure is tried again before the first write.
        (void)keepAside();
        break;
    }
    // Set directly rather than through setWriteResult(), as nothing can be connected to the signal
    // during construction. A malformed file does not count as failing here, even if the copy could
    // not be made; write() reports that.
    if (m_readStatus == ReadStatus::Unreadable || m_readStatus == ReadStatus::NotAFile) {
        m_writeFailing = true;
        m_lastWriteError = m_readProblem;
    }
}

PreferencesStore::~PreferencesStore() = default;

QString PreferencesStore::defaultFilePath()
{
#ifdef Q_OS_WIN
    // The user's roaming application data, which follows the user from one
    // machine to the next: %APPDATA%\Rudozu\preferences.ini.
    PWSTR folder = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        const QString roaming = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
        CoTaskMemFree(folder);
        return roaming + u"/Rudozu/preferences.ini"_s;
    }
    // The shell API asks for the pointer to be freed on failure too, and CoTaskMemFree() accepts
    // null.
    CoTaskMemFree(folder);
    qCWarning(lcStorage) << "the roaming application data folder is unknown;"
                            " the preferences go to the one Qt names";
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/Rudozu/preferences.ini"_s;
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/rudozu/preferences.ini"_s;
#endif
}

// Fills the document and the read status. A missing file changes neither, so the store starts out
// empty.
void PreferencesStore::read()
{
    DurableFile::ReadResult file = DurableFile::read(m_filePath, maxFileSize);
    switch (file.kind) {
    case DurableFile::ReadResult::Kind::Missing:
        return;
    case DurableFile::ReadResult::Kind::NotRegular:
        m_readStatus = ReadStatus::NotAFile;
        m_readProblem = file.reason;
        return;
    case DurableFile::ReadResult::Kind::Unreadable:
        m_readStatus = ReadStatus::Unreadable;
        m_readProblem = file.reason;
        return;
    case DurableFile::ReadResult::Kind::TooLarge:
        m_readStatus = ReadStatus::Malformed;
        m_readProblem = file.reason;
        // No bytes are held in this case, so keepAside() has to work from the file on disk. The
        // document stays empty, and the first write holds only what is set after this.
        m_tooLarge = true;
        return;
    case DurableFile::ReadResult::Kind::Read:
        break;
    }
    IniDocument::Parsed parsed = IniDocument::parse(file.data);
    // Taken even when there are problems: the lines that were understood can still be read and go
    // into the next write.
    m_document = std::move(parsed.document);
    if (!parsed.problems.isEmpty()) {
        m_readStatus = ReadStatus::Malformed;
        m_readProblem = parsed.problems.first();
        // Three problems give the first one's text followed by "and 2 more".
        if (parsed.problems.size() > 1)
            m_readProblem += u" and %1 more"_s.arg(parsed.problems.size() - 1);
        // The bytes as read, so that a copy made later still holds what was parsed, even if the
        // file has changed meanwhile.
        m_malformedData = std::move(file.data);
    }
}

// Puts the malformed file's contents under m_keptAsidePath. On failure m_keptAside and the held
// bytes stay as they were, which is what lets write() try again.
bool PreferencesStore::keepAside()
{
    QString failure;
    if (m_tooLarge) {
        // Too large to hold in memory: a second name for the same file, or a copy.
        const DurableFile::Target target = DurableFile::resolve(m_filePath);
        // The link comes first because it copies no data; the copy is for when linking fails.
        if (target.kind != DurableFile::Target::Kind::Regular)
            failure = u"it is no longer a regular file"_s;
        else if (!DurableFile::hardLink(target.path, m_keptAsidePath)
            && !QFile::copy(target.path, m_keptAsidePath))
            failure = u"it cannot be copied"_s;
    } else {
        failure = DurableFile::create(m_keptAsidePath, m_malformedData);
    }
    if (!failure.isEmpty()) {
        qCWarning(lcStorage).noquote()
            << u"cannot keep %1 as %2: %3"_s.arg(m_filePath, m_keptAsidePath, failure);
        return false;
    }
    m_keptAside = true;
    m_malformedData.clear();
    qCInfo(lcStorage).noquote() << u"kept %1 as %2"_s.arg(m_filePath, m_keptAsidePath);
    return true;
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_document.contains(key);
}

// Only the exact texts "true" and "false" count. "True", "1" and a missing key all give nothing.
std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const std::optional<QString> text = getString(key);
    if (text == u"true"_s)
        return true;
    if (text == u"false"_s)
        return false;
    return std::nullopt;
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    return m_document.text(key);
}

bool PreferencesStore::setBool(const QString &key, bool value)
{
    return setString(key, value ? u"true"_s : u"false"_s);
}

// False either for a key the document refuses, which leaves the write state alone, or for a failed
// write.
bool PreferencesStore::setString(const QString &key, const QString &value)
{
    IniDocument next = m_document;
    if (!next.setText(key, value)) {
        qCWarning(lcStorage).noquote()
            << u"not written: no line can hold the key \"%1\""_s.arg(key);
        return false;
    }
    return write(next);
}

bool PreferencesStore::remove(const QString &key)
{
    IniDocument next = m_document;
    // The result is ignored: removing a key that is not there still writes the file, and succeeds
    // if that write does.
    next.remove(key);
    return write(next);
}

bool PreferencesStore::write(const IniDocument &document)
{
    switch (m_readStatus) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Unreadable:
    case ReadStatus::NotAFile:
        qCWarning(lcStorage).noquote()
            << u"not written: %1 could not be read (%2)"_s.arg(m_filePath, m_readProblem);
        setWriteResult(m_readProblem);
        return false;
    case ReadStatus::Malformed:
        // The status stays Malformed for good, so m_keptAside is what limits the copy to one.
        // Without a copy nothing is written, since the replacement would destroy the only
        // original.
        if (!m_keptAside && !keepAside()) {
            // Comes before the warning, which prints the m_lastWriteError set here.
            setWriteResult(u"the unparsable file could not be kept as "_s + m_keptAsidePath);
            qCWarning(lcStorage).noquote()
                << u"cannot write %1: %2"_s.arg(m_filePath, m_lastWriteError);
            return false;
        }
        break;
    }
    const QString failure = DurableFile::replace(m_filePath, document.serialize());
    setWriteResult(failure);
    if (!failure.isEmpty()) {
        qCWarning(lcStorage).noquote() << u"cannot write %1: %2"_s.arg(m_filePath, failure);
        return false;
    }
    m_document = document;
    return true;
}

// An empty error means success. The text is updated on each call, but the signal goes out only
// when the state flips: two failures in a row with different reasons emit it at most once. Both
// members are set before the signal, so slots see the new state.
void PreferencesStore::setWriteResult(const QString &error)
{
    m_lastWriteError = error;
    const bool failing = !error.isEmpty();
    if (failing == m_writeFailing)
        return;
    m_writeFailing = failing;
    Q_EMIT writeFailingChanged();
}
