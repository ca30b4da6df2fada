#include "platform/OwnerOnlyFiles.h"

#include "platform/GatherWrite.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <optional>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

Q_LOGGING_CATEGORY(lcOwnerOnlyFiles, "pennrook.files")

namespace pennrook::platform {

namespace {

constexpr auto kOwnerOnlyDirMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kOwnerOnlyFileMode = QFile::ReadOwner | QFile::WriteOwner;

// The system's words for `error`, read at once: anything called after the failure may change errno.
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool entryExists(const QByteArray& native)
{
    struct stat info {};
    return ::lstat(native.constData(), &info) == 0;
}

// Deeper than any folder of ours; a tree deeper than this is not removed past it, rather than
// holding a descriptor per level without end.
constexpr int kMaxRemovalDepth = 64;

// Empties the folder open at `folder` (the descriptor is taken over and closed), never following a
// link; the first failure is kept in `failure`, and the rest goes on.
void removeFolderContents(int folder, const QString& where, int depth, QString& failure)
{
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        if (failure.isEmpty()) failure = where + QStringLiteral(": ") + systemError(errno);
        ::close(folder);
        return;
    }
    // The names first: entries removed while a listing is read may be met again or missed.
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.append(QByteArray(entry->d_name));
    }
    const int at = ::dirfd(listing);
    for (const QByteArray& name : std::as_const(names)) {
        const QString child = where + u'/' + QFile::decodeName(name);
        // A file or a link goes as it is; a folder answers EISDIR and is emptied first.
        if (::unlinkat(at, name.constData(), 0) == 0 || errno == ENOENT) continue;
        if (errno != EISDIR && errno != EPERM) {
            if (failure.isEmpty()) failure = child + QStringLiteral(": ") + systemError(errno);
            continue;
        }
        if (depth >= kMaxRemovalDepth) {
            if (failure.isEmpty()) failure = child + QStringLiteral(": too deep");
            continue;
        }
        // O_NOFOLLOW: should the folder have been swapped for a link meanwhile, it is not entered.
        const int inner = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            if (failure.isEmpty()) failure = child + QStringLiteral(": ") + systemError(errno);
            continue;
        }
        removeFolderContents(inner, child, depth + 1, failure);
        if (::unlinkat(at, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT && failure.isEmpty())
            failure = child + QStringLiteral(": ") + systemError(errno);
    }
    ::closedir(listing);
}

}  // namespace

std::expected<void, QString> ensureOwnerOnlyDir(const QString& path)
{
    QDir dir(path);
    if (!dir.exists()) {
        // Create each missing level owner-only, so no moment exists where a parent is wider.
        const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        QStringList missing;
        QString cur = abs;
        while (!QFileInfo::exists(cur)) {
            missing.prepend(cur);
            const QString parent = QFileInfo(cur).path();
            if (parent == cur) break;
            cur = parent;
        }
        for (const auto& p : missing) {
            if (!QDir().mkdir(p, kOwnerOnlyDirMode) && !QFileInfo(p).isDir())
                return std::unexpected(QStringLiteral("cannot create folder ") + p);
        }
    }
    if (!QFile::setPermissions(path, kOwnerOnlyDirMode))
        return std::unexpected(QStringLiteral("cannot set the mode of folder ") + path);
    return {};
}

std::expected<void, QString> ensureOwnerOnlySubfolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) == 0 && !S_ISDIR(entry.st_mode)) {
        if (S_ISLNK(entry.st_mode)) {
            qCWarning(lcOwnerOnlyFiles) << "a link stood in the place of the folder" << path << "and was removed";
            if (::unlink(native.constData()) != 0 && errno != ENOENT)
                return std::unexpected(path + QStringLiteral(": ") + systemError(errno));
        } else if (auto aside = keepAside(path); !aside) {
            return std::unexpected(aside.error());
        }
    }
    if (auto made = ensureOwnerOnlyDir(path); !made) return made;
    // Looked at once more: it is a folder of its own now, or it is not used.
    if (::lstat(native.constData(), &entry) != 0 || !S_ISDIR(entry.st_mode))
        return std::unexpected(path + QStringLiteral(": not a folder"));
    return {};
}

// ---- OwnerOnlySaveFile ----------------------------------------------------------------------------

namespace {

constexpr int kTemporarySuffixLength = 6;
constexpr int kTemporaryNameAttempts = 100;

// "<name>." and six letters or digits, as the save files' own names are made.
QByteArray temporaryName(const QByteArray& name)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out = name + '.';
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        out += kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))];
    return out;
}

bool isTemporaryNameOf(const QByteArray& entry, const QByteArray& name)
{
    if (entry.size() != name.size() + 1 + kTemporarySuffixLength || !entry.startsWith(name) || entry[name.size()] != '.')
        return false;
    for (qsizetype i = name.size() + 1; i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// A file without a name is given one through its entry in /proc: linking it by its descriptor
// alone takes a privilege a user does not have.
bool canNameUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0; }

// The filesystem (or the kernel) makes no files without a name: the save falls back to a named one.
bool unnamedFilesRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT; }

// A save holds this lock on its file until the file is in place: a sweep never takes a file that
// a live process still writes. The lock goes with the process, however it ends.
void holdSaveLock(int fd) { (void)::flock(fd, LOCK_EX | LOCK_NB); }

}  // namespace

OwnerOnlySaveFile::OwnerOnlySaveFile(QString path, SaveFolder folder) : m_path(std::move(path)), m_folderKind(folder) {}

OwnerOnlySaveFile::~OwnerOnlySaveFile() { cancel(); }

std::expected<void, QString> OwnerOnlySaveFile::open()
{
    cancel();
    const QFileInfo info(m_path);
    // A folder the user chose keeps its mode (and its setgid bit): only the file is theirs alone.
    if (m_folderKind == SaveFolder::ownerOnly) {
        if (auto dir = ensureOwnerOnlyDir(info.absolutePath()); !dir) return dir;
    }
    m_folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) return std::unexpected(systemError(errno));
    m_name = QFile::encodeName(info.fileName());

    // Without a name while it is written: a process killed meanwhile leaves nothing behind.
    if (canNameUnnamedFiles()) {
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd < 0 && !unnamedFilesRefused(errno)) {
            const QString error = systemError(errno);
            cancel();
            return std::unexpected(error);
        }
    }
    // O_EXCL and O_NOFOLLOW: a new name, never an existing file or link.
    for (int attempt = 0; m_fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
        QByteArray name = temporaryName(m_name);
        m_fd = ::openat(m_folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_temporary = std::move(name);
        } else if (errno != EEXIST) {
            const QString error = systemError(errno);
            cancel();
            return std::unexpected(error);
        }
    }
    if (m_fd < 0) {
        cancel();
        return std::unexpected(systemError(EEXIST));
    }
    holdSaveLock(m_fd);
    if (::fchmod(m_fd, 0600) != 0) {
        const QString error = systemError(errno);
        cancel();
        return std::unexpected(error);
    }
    return {};
}

std::expected<void, QString> OwnerOnlySaveFile::write(QByteArrayView bytes)
{
    if (m_fd < 0) return std::unexpected(QStringLiteral("the file is not open"));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(systemError(errno));
        }
        data += written;
        left -= written;
    }
    return {};
}

std::expected<void, QString> OwnerOnlySaveFile::write(std::span<const QByteArrayView> pieces)
{
    if (m_fd < 0) return std::unexpected(QStringLiteral("the file is not open"));
    if (auto written = writeGathered(m_fd, pieces); !written) return std::unexpected(systemError(written.error()));
    return {};
}

std::expected<void, QString> OwnerOnlySaveFile::commit()
{
    if (m_fd < 0) return std::unexpected(QStringLiteral("the file is not open"));
    const auto fail = [this](int error) {
        const QString text = systemError(error);
        cancel();
        return std::unexpected(text);
    };
    // Through to the disk before it takes the old one's place: a crash after the rename must find
    // the new bytes, not an empty file.
    if (::fdatasync(m_fd) != 0) return fail(errno);
    // A name of its own first: a name taken by another file cannot be given by a link.
    if (m_temporary.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; m_temporary.isEmpty(); ++attempt) {
            QByteArray name = temporaryName(m_name);
            if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_temporary = std::move(name);
            else if (errno != EEXIST || attempt + 1 >= kTemporaryNameAttempts)
                return fail(errno);
        }
    }
    // rename() replaces the entry under the name itself, a link included, never what it names.
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0) return fail(errno);
    m_temporary.clear();
    // The new entry through to the disk as well: without it a crash could bring back the old file.
    if (::fsync(m_folder) != 0) return fail(errno);
    // Its bytes are on the disk already, so closing has nothing left to report.
    ::close(std::exchange(m_fd, -1));
    ::close(std::exchange(m_folder, -1));
    return {};
}

void OwnerOnlySaveFile::cancel()
{
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty()) {
        const QByteArray name = std::exchange(m_temporary, QByteArray());
        if (m_folder >= 0) ::unlinkat(m_folder, name.constData(), 0);
    }
    if (m_folder >= 0) ::close(std::exchange(m_folder, -1));
}

QStringList sweepUnfinishedSaves(const QString& path)
{
    QStringList removed;
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return removed;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return removed;
    }
    QList<QByteArray> candidates;
    while (const dirent* entry = ::readdir(listing))
        if (isTemporaryNameOf(QByteArray(entry->d_name), name)) candidates.append(QByteArray(entry->d_name));
    const int at = ::dirfd(listing);
    for (const QByteArray& candidate : std::as_const(candidates)) {
        // O_NOFOLLOW: a link with such a name is none of ours, and what it names is left alone.
        const int fd = ::openat(at, candidate.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        const bool ours = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
                          && (opened.st_mode & 077) == 0;
        // The lock is free only when no process writes the file any more.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(at, candidate.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino
            && named.st_dev == opened.st_dev && ::unlinkat(at, candidate.constData(), 0) == 0)
            removed.append(QFile::decodeName(candidate));
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, SaveFolder folder)
{
    OwnerOnlySaveFile file(path, folder);
    if (auto opened = file.open(); !opened) return opened;
    if (auto written = file.write(bytes); !written) return written;
    return file.commit();
}

// ---- reading a file of the user's -------------------------------------------------------------------

std::expected<QByteArray, OwnFileRefusal> readOwnRegularFile(const QString& path, qint64 limit, LinksRead links)
{
    const QByteArray native = QFile::encodeName(path);
    const auto judged = [limit](const struct stat& info) -> std::optional<OwnFileRefusal> {
        if (!S_ISREG(info.st_mode)) return OwnFileRefusal::notAFile;
        if (info.st_uid != ::geteuid()) return OwnFileRefusal::notOurs;
        if (info.st_size > limit) return OwnFileRefusal::tooLarge;
        return std::nullopt;
    };
    // Looked at before it is opened: opening a device or a pipe may already wait or act.
    const bool followed = links == LinksRead::followed;
    struct stat named {};
    if ((followed ? ::stat(native.constData(), &named) : ::lstat(native.constData(), &named)) != 0)
        return std::unexpected(errno == ENOENT || errno == ENOTDIR ? OwnFileRefusal::missing : OwnFileRefusal::unreadable);
    if (S_ISLNK(named.st_mode)) return std::unexpected(OwnFileRefusal::link);
    if (auto refusal = judged(named)) return std::unexpected(*refusal);
    // O_NONBLOCK: should a pipe have taken the file's place meanwhile, opening it does not wait;
    // O_NOFOLLOW: nor is a link that took it followed, where links are refused.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followed ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (errno == ELOOP && !followed) return std::unexpected(OwnFileRefusal::link);
        return std::unexpected(errno == ENOENT ? OwnFileRefusal::missing : OwnFileRefusal::unreadable);
    }
    struct stat opened {};
    std::optional<OwnFileRefusal> refusal;
    if (::fstat(fd, &opened) != 0) refusal = OwnFileRefusal::unreadable;
    else refusal = judged(opened);
    QByteArray bytes;
    if (!refusal) {
        bytes.resize(qsizetype(opened.st_size));
        qint64 done = 0;
        // One byte past what fstat gave tells a file that grew beyond the limit from one that did not.
        for (;;) {
            if (done == bytes.size()) {
                if (done > limit) break;
                bytes.resize(qsizetype(std::min<qint64>(limit + 1, done + 65536)));
            }
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                refusal = OwnFileRefusal::unreadable;
                break;
            }
            if (n == 0) break;
            done += n;
        }
        bytes.truncate(qsizetype(done));
        if (!refusal && done > limit) refusal = OwnFileRefusal::tooLarge;
    }
    ::close(fd);
    if (refusal) return std::unexpected(*refusal);
    return bytes;
}

// ---- removal ----------------------------------------------------------------------------------------

std::expected<void, QString> removeWithoutFollowingLinks(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT) return {};
        return std::unexpected(path + QStringLiteral(": ") + systemError(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(native.constData()) != 0 && errno != ENOENT)
            return std::unexpected(path + QStringLiteral(": ") + systemError(errno));
        return {};
    }
    const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return std::unexpected(path + QStringLiteral(": ") + systemError(errno));
    QString failure;
    removeFolderContents(folder, path, 1, failure);
    if (::rmdir(native.constData()) != 0 && errno != ENOENT && failure.isEmpty())
        failure = path + QStringLiteral(": ") + systemError(errno);
    if (!failure.isEmpty()) return std::unexpected(failure);
    return {};
}

// ---- keeping a damaged file aside -------------------------------------------------------------------

std::expected<QString, QString> keepAside(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    QDir folder = info.dir();
    const QString stem = info.completeBaseName() + QStringLiteral(".unreadable-");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The stamp has a fixed width, so the copies' names sort by age; a copy made in the same
    // millisecond as another takes the next free one.
    QDateTime stamp = now.toUTC();
    QString target;
    do {
        target = folder.filePath(stem + stamp.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + suffix);
        stamp = stamp.addMSecs(1);
    } while (entryExists(QFile::encodeName(target)));

    const QByteArray native = QFile::encodeName(path);
    // Owner-only before it takes its new name, whatever mode the damaged file had; a link has no
    // mode of its own, and what it names is not ours to change.
    struct stat entry {};
    if (::lstat(native.constData(), &entry) == 0 && S_ISREG(entry.st_mode)) ::chmod(native.constData(), 0600);
    // rename() moves a link as the link.
    if (::rename(native.constData(), QFile::encodeName(target).constData()) != 0)
        return std::unexpected(QStringLiteral("cannot move ") + path + QStringLiteral(" aside: ") + systemError(errno));

    QStringList copies = folder.entryList({stem + QLatin1Char('*') + suffix}, QDir::Files | QDir::System, QDir::Name);
    std::sort(copies.begin(), copies.end(), std::greater<>());
    for (qsizetype i = kKeptAsideCopies; i < copies.size(); ++i)
        if (::unlink(QFile::encodeName(folder.filePath(copies[i])).constData()) != 0)
            qCWarning(lcOwnerOnlyFiles) << "cannot remove the old copy" << copies[i];
    return target;
}

}  // namespace pennrook::platform
