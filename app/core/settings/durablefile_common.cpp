#include "durablefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace DurableFile {

QString siblingName(const QString &target)
{
    static constexpr char16_t letters[]
        = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString candidate = target + u'.';
    for (int i = 0; i < 6; ++i)
        candidate += QChar(letters[QRandomGenerator::global()->bounded(62)]);
    return candidate;
}

void removeUnfinished(const QString &path, qint64 ageSeconds)
{
    const Target target = resolve(path);
    if (target.kind != Target::Kind::Regular && target.kind != Target::Kind::Missing)
        return;
    const QFileInfo file(target.path);
    const QDir folder = file.absoluteDir();
    static const QRegularExpression suffix(u"^\\.[A-Za-z0-9]{6}$"_s);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
    for (const QFileInfo &candidate : folder.entryInfoList(
             { file.fileName() + u".??????"_s }, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!suffix.match(candidate.fileName().mid(file.fileName().size())).hasMatch())
            continue;
        if (candidate.lastModified().toUTC() < before)
            QFile::remove(candidate.absoluteFilePath());
    }
}

} // namespace DurableFile
