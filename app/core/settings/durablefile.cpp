/*
 * Reads, replaces and creates whole files with POSIX calls. read() and replace() first let
 * resolve() follow the symbolic links by hand, then act on the path it found. replace() and
 * create() both go through writeSibling(), which leaves a complete, synced file under a temporary
 * name; only then does a rename or a hard link give it the real name, and syncFolder() brings that
 * change to the disk. The writing steps report failure as text and success as an empty string.
 */
#include "durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// As the kernel's own limit on nested links.
constexpr int maxLinks = 40;

QString errorText(int error)
{
    // strerror() answers in the locale's encoding, which need not be UTF-8.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Callers have ruled out a regular file already, so the default is left for types that have no
// words of their own here.
QString describe(const struct stat &status)
{
    switch (status.st_mode & S_IFMT) {
    case S_IFDIR:
        return u"a folder"_s;
    case S_IFIFO:
        return u"a pipe"_s;
    case S_IFSOCK:
        return u"a socket"_s;
    case S_IFCHR:
    case S_IFBLK:
        return u"a device"_s;
    default:
        return u"not a regular file"_s;
    }
}

// Closes on every path out.
class Descriptor
{
public:
    // Takes over `fd`. A negative one from a failed open is accepted: callers test get(), and the
    // destructor skips it.
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    // Closes now and tells whether the kernel took the last of the data.
    [[nodiscard]] int close()
    {
        const int result = ::close(m_fd);
        // Cleared even when close() failed, or the destructor could close a number that the system
        // has given to another file by then.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// write() may take less than it is offered, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, `next` moves on by 4 and 6 are left. Empty data writes nothing and succeeds.
QString writeAll(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            // A signal came before any byte was taken: the same piece is tried again.
            if (errno == EINTR)
                continue;
            return u"cannot write: "_s + errorText(errno);
        }
        // Without this, a write that takes nothing would be repeated forever.
        if (written == 0)
            return u"cannot write: no space was taken"_s;
        next += written;
        left -= written;
    }
    return {};
}

// A new file beside `target` with a name nobody else uses, open for writing.
int createSibling(const QString &target, QString *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = DurableFile::siblingName(target);
        // O_EXCL makes the open fail when the name exists, even as a link. The umask cuts the mode
        // given here; writeSibling() sets the final one.
        const int fd = ::open(QFile::encodeName(candidate).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a taken name is worth another try; other errors end the search with -1 and errno
        // left for the caller's message.
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes `data` to a new file beside `target` and syncs it; on success
// `*temporary` names it.
QString writeSibling(const QString &target, const QByteArray &data, mode_t mode, QString *temporary)
{
    QString name;
    Descriptor fd(createSibling(target, &name));
    if (fd.get() < 0)
        return u"cannot create a file beside %1: %2"_s.arg(target, errorText(errno));
    const QByteArray encoded = QFile::encodeName(name);
    QString failure = writeAll(fd.get(), data);
    // fchmod() ignores the umask, which open() does not: under a umask of 022, an old file of mode
    // 0664 would otherwise come back as 0644. It comes before the sync so that the mode is flushed
    // too.
    if (failure.isEmpty() && ::fchmod(fd.get(), mode) != 0)
        failure = u"cannot set its permissions: "_s + errorText(errno);
    if (failure.isEmpty() && ::fsync(fd.get()) != 0)
        failure = u"cannot flush it to the disk: "_s + errorText(errno);
    // Some file systems, NFS among them, report a failed write only at the close, so it is checked
    // before the file gets its real name.
    if (failure.isEmpty() && fd.close() != 0)
        failure = u"cannot close it: "_s + errorText(errno);
    if (!failure.isEmpty()) {
        ::unlink(encoded.constData());
        return failure;
    }
    *temporary = name;
    return {};
}

// After a rename the folder's entry must reach the disk as well.
QString syncFolder(const QString &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return u"cannot open the folder to sync it: "_s + errorText(errno);
    // Some file systems cannot sync a folder; their renames are as durable
    // as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return u"cannot sync the folder: "_s + errorText(errno);
    return {};
}

} // namespace

namespace DurableFile {

// Looks at one path per round with lstat(), which does not follow a link in the last place. When a
// link leads to nothing, the result is Missing with the path the link names, so replace() makes
// the file there and the link stays.
Target resolve(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // Allows 40 links and one more look at what the last of them leads to; a loop of links ends
    // here too.
    for (int links = 0; links <= maxLinks; ++links) {
        const QByteArray encoded = QFile::encodeName(current);
        struct stat status
        {
        };
        if (::lstat(encoded.constData(), &status) != 0) {
            // Below a file that is not a folder nothing can be yet either.
            if (errno == ENOENT || errno == ENOTDIR)
                return { Target::Kind::Missing, current, {} };
            return { Target::Kind::Unreachable, current, errorText(errno) };
        }
        if (S_ISREG(status.st_mode))
            return { Target::Kind::Regular, current, {} };
        if (!S_ISLNK(status.st_mode))
            return { Target::Kind::NotRegular, current, describe(status) };
        // st_size is the length of the link's text, but some file systems, such as /proc, give 0
        // for it.
        QByteArray link(qsizetype(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(encoded.constData(), link.data(), size_t(link.size()));
        if (length < 0)
            return { Target::Kind::Unreachable, current, errorText(errno) };
        // readlink() adds no terminator, so the unused rest of the buffer has to go.
        link.truncate(qsizetype(length));
        const QString next = QFile::decodeName(link);
        // A relative link counts from the folder that holds it, not from the working directory:
        // "b/y" in /a/x leads to /a/b/y.
        current = QFileInfo(next).isAbsolute()
            ? QFileInfo(next).absoluteFilePath()
            : QFileInfo(QFileInfo(current).absolutePath() + u'/' + next).absoluteFilePath();
    }
    return { Target::Kind::Unreachable, path, u"too many levels of links"_s };
}

ReadResult read(const QString &path, qint64 maxSize)
{
    const Target target = resolve(path);
    if (std::optional<ReadResult> refused = refusal(target))
        return *refused;
    // Should the file be swapped for a pipe after the check, the open still
    // returns at once and the type is checked again on what was opened.
    Descriptor fd(::open(
        QFile::encodeName(target.path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        // The file may have gone since resolve() saw it; that is no error but the same answer as
        // if it had never been there.
        if (errno == ENOENT)
            return { ReadResult::Kind::Missing, {}, {} };
        return { ReadResult::Kind::Unreadable, {}, errorText(errno) };
    }
    struct stat status
    {
    };
    if (::fstat(fd.get(), &status) != 0)
        return { ReadResult::Kind::Unreadable, {}, errorText(errno) };
    if (!S_ISREG(status.st_mode))
        return { ReadResult::Kind::NotRegular, {}, target.path + u" is "_s + describe(status) };
    // The size is only a first guess for the buffer; readWhole() goes on until a read returns 0.
    return readWhole(status.st_size, maxSize, [&fd](char *into, qint64 capacity, QString *failure) {
        for (;;) {
            const ssize_t got = ::read(fd.get(), into, size_t(capacity));
            if (got >= 0)
                return qint64(got);
            if (errno != EINTR) {
                *failure = errorText(errno);
                return qint64(-1);
            }
        }
    });
}

QString replace(const QString &path, const QByteArray &data)
{
    const Target target = resolve(path);
    mode_t mode = 0666;
    switch (target.kind) {
    case Target::Kind::Regular: {
        struct stat status
        {
        };
        if (::stat(QFile::encodeName(target.path).constData(), &status) != 0)
            return u"cannot read the permissions of %1: %2"_s.arg(target.path, errorText(errno));
        // The permission bits with set-user-ID, set-group-ID and sticky, without the file type.
        mode = status.st_mode & 07777;
        break;
    }
    case Target::Kind::Missing: {
        // A new file gets what the user's umask leaves of rw-rw-rw-.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a umask of 022 this gives 0644.
        mode = 0666 & ~mask;
        // The first save makes the folder, as for any new configuration.
        const QString folder = QFileInfo(target.path).absolutePath();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return u"cannot create the folder "_s + folder;
        break;
    }
    // A rename would put a regular file in the place of a pipe or a device.
    case Target::Kind::NotRegular:
        return target.path + u" is "_s + target.reason + u", not replaced"_s;
    case Target::Kind::Unreachable:
        return u"cannot reach %1: %2"_s.arg(target.path, target.reason);
    }

    QString temporary;
    if (QString failure = writeSibling(target.path, data, mode, &temporary); !failure.isEmpty())
        return failure;
    const QByteArray encodedTemporary = QFile::encodeName(temporary);
    // Both names are in one folder, so the rename stays within a file system and swaps the file in
    // one step.
    if (::rename(encodedTemporary.constData(), QFile::encodeName(target.path).constData()) != 0) {
        // Kept because unlink() may overwrite errno.
        const int error = errno;
        ::unlink(encodedTemporary.constData());
        return u"cannot rename the new file over %1: %2"_s.arg(target.path, errorText(error));
    }
    return syncFolder(target.path);
}

bool hardLink(const QString &existing, const QString &link)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData())
        == 0;
}

// Unlike replace(), follows no link at `path` and makes no folder: a missing one fails in
// writeSibling().
QString create(const QString &path, const QByteArray &data)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QString temporary;
    if (QString failure = writeSibling(path, data, 0666 & ~mask, &temporary); !failure.isEmpty())
        return failure;
    const QByteArray encodedTemporary = QFile::encodeName(temporary);
    // link() fails when the name is taken, where rename() would replace it.
    const QByteArray encodedPath = QFile::encodeName(path);
    // For a moment the file has both names; the unlink below takes the temporary one away. After
    // the fallback's rename that name is gone already, and the unlink does nothing.
    int linked = ::link(encodedTemporary.constData(), encodedPath.constData());
    int error = errno;
    // File systems without hard links: the name is checked first instead.
    if (linked != 0 && (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP)) {
        struct stat status
        {
        };
        // lstat() also finds a link that leads nowhere, so that counts as taken. `linked` stays
        // nonzero, and the error below says the name exists.
        if (::lstat(encodedPath.constData(), &status) == 0) {
            error = EEXIST;
        } else {
            linked = ::rename(encodedTemporary.constData(), encodedPath.constData());
            error = errno;
        }
    }
    ::unlink(encodedTemporary.constData());
    if (linked != 0)
        return u"cannot create %1: %2"_s.arg(path, errorText(error));
    return syncFolder(path);
}

} // namespace DurableFile
