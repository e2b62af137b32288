#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Files that hold the user's data: read without ever blocking, replaced
// whole or not at all.
namespace DurableFile {

// Where a path leads once its symbolic links are followed, found without
// opening anything.
struct Target
{
    enum class Kind {
        Regular, // a regular file at `path`
        Missing, // nothing at `path` yet (a link may point there)
        NotRegular, // a folder, a device, a pipe or a socket at `path`
        Unreachable, // `reason` says why (permissions, a loop of links)
    };
    Kind kind = Kind::Missing;
    QString path;
    QString reason;
};

[[nodiscard]] Target resolve(const QString &path);

struct ReadResult
{
    enum class Kind { Read, Missing, NotRegular, TooLarge, Unreadable };
    Kind kind = Kind::Missing;
    QByteArray data;
    QString reason;
};

// Reads the regular file that `path` leads to. A file larger than `maxSize`
// is not read. A pipe or a device is never opened for reading.
[[nodiscard]] ReadResult read(const QString &path, qint64 maxSize);

// Makes `data` the whole content of the regular file that `path` leads to
// (through links: the target is replaced, the link stays): written to a new
// file in the same folder, every write and the flush checked, synced, then
// renamed over the target, and the folder synced. Returns an empty string
// on success, else why it failed; then the target is as it was and the new
// file is gone. A target that is not a regular file is never replaced.
[[nodiscard]] QString replace(const QString &path, const QByteArray &data);

// Removes the new files of writes to the file that `path` leads to that
// were never finished (the writer was killed) and are older than `age`.
void removeUnfinished(const QString &path, qint64 ageSeconds);

// A new file `path` with `data` (written and synced under another name
// first). Fails when `path` exists.
[[nodiscard]] QString create(const QString &path, const QByteArray &data);

// A second name `link` for the file `existing`; false when the file system
// or the names do not allow it.
[[nodiscard]] bool hardLink(const QString &existing, const QString &link);

// What read() gives for a target that is no regular file; nothing for one.
[[nodiscard]] std::optional<ReadResult> refusal(const Target &target);

// The whole of a file of `size` bytes (it may grow meanwhile) through
// `readSome`, which reads up to `capacity` bytes to `into` and returns how
// many, 0 at the end, or -1 with `*failure` set. More than `maxSize` bytes
// are not read.
using ReadSome = std::function<qint64(char *into, qint64 capacity, QString *failure)>;
[[nodiscard]] ReadResult readWhole(qint64 size, qint64 maxSize, const ReadSome &readSome);

// A name beside `target` for a new file: its name, a dot and six random
// letters or digits (which removeUnfinished recognises).
[[nodiscard]] QString siblingName(const QString &target);

} // namespace DurableFile
