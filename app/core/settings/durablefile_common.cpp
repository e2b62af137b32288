/*
 * The parts of the durable file that need no system calls of their own. siblingName() and
 * removeUnfinished() belong together: the names one makes are the names the other looks for, so
 * their pattern must change in both. refusal() and readWhole() serve read(), before the file is
 * opened and after.
 */
#include "durablefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace DurableFile {

// Does not check that the name is free; the caller has to create the file exclusively and ask
// again when it is taken.
QString siblingName(const QString &target)
{
    static constexpr char16_t letters[]
        = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString candidate = target + u'.';
    // bounded(62) gives 0 to 61: 26 small letters, 26 capitals and 10 digits, without the
    // terminating NUL.
    for (int i = 0; i < 6; ++i)
        candidate += QChar(letters[QRandomGenerator::global()->bounded(62)]);
    return candidate;
}

void removeUnfinished(const QString &path, qint64 ageSeconds)
{
    const Target target = resolve(path);
    // Missing counts too: a first save that was cut short leaves a new file but no target.
    if (target.kind != Target::Kind::Regular && target.kind != Target::Kind::Missing)
        return;
    const QFileInfo file(target.path);
    const QDir folder = file.absoluteDir();
    static const QRegularExpression suffix(u"^\\.[A-Za-z0-9]{6}$"_s);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
    for (const QFileInfo &candidate : folder.entryInfoList(
             { file.fileName() + u".??????"_s }, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // The "?" of the name filter takes any character, so ".a-b_c1" gets this far and is
        // dropped here.
        if (!suffix.match(candidate.fileName().mid(file.fileName().size())).hasMatch())
            continue;
        if (candidate.lastModified().toUTC() < before)
            QFile::remove(candidate.absoluteFilePath());
    }
}

std::optional<ReadResult> refusal(const Target &target)
{
    switch (target.kind) {
    case Target::Kind::Regular:
        return std::nullopt;
    case Target::Kind::Missing:
        return ReadResult { ReadResult::Kind::Missing, {}, {} };
    case Target::Kind::NotRegular:
        return ReadResult { ReadResult::Kind::NotRegular, {}, target.path + u" is "_s + target.reason };
    case Target::Kind::Unreachable:
        break;
    }
    return ReadResult { ReadResult::Kind::Unreadable, {}, target.reason };
}

// The end is known only from a read of 0. For a size of 10, the first read may fill all 10 bytes;
// the buffer then grows to 4106, the next read gives 0, and the data is cut back to 10.
ReadResult readWhole(qint64 size, qint64 maxSize, const ReadSome &readSome)
{
    if (size > maxSize)
        return { ReadResult::Kind::TooLarge, {},
            u"%1 bytes, more than the %2 a preferences file may have"_s.arg(size).arg(maxSize) };
    ReadResult result { ReadResult::Kind::Read, {}, {} };
    result.data.resize(qsizetype(size));
    qsizetype filled = 0;
    for (;;) {
        if (filled == result.data.size()) {
            // The file may have grown since its size was read.
            if (result.data.size() > maxSize)
                return { ReadResult::Kind::TooLarge, {}, u"it grows while it is read"_s };
            result.data.resize(filled + 4096);
        }
        QString failure;
        const qint64 got = readSome(result.data.data() + filled, result.data.size() - filled, &failure);
        if (got < 0)
            return { ReadResult::Kind::Unreadable, {}, failure };
        if (got == 0)
            break;
        filled += got;
    }
    result.data.truncate(filled);
    return result;
}

} // namespace DurableFile
