#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

// ---- OwnerOnlySaveFile ----------------------------------------------------------------------------

OwnerOnlySaveFile::OwnerOnlySaveFile(QString path) : m_path(std::move(path)) {}

OwnerOnlySaveFile::~OwnerOnlySaveFile() { cancel(); }

std::expected<void, QString> OwnerOnlySaveFile::open()
{
    cancel();
    if (auto dir = ensureOwnerOnlyDir(QFileInfo(m_path).absolutePath()); !dir) return dir;
    // mkostemp makes a new name (O_EXCL, so never an existing file or link) with mode 0600.
    QByteArray name = QFile::encodeName(m_path) + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(systemError(errno));
    m_fd = fd;
    m_temporary = std::move(name);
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

std::expected<void, QString> OwnerOnlySaveFile::commit()
{
    if (m_fd < 0) return std::unexpected(QStringLiteral("the file is not open"));
    // Through to the disk before it takes the old one's place: a crash after the rename must find
    // the new bytes, not an empty file.
    if (::fdatasync(m_fd) != 0) {
        const QString error = systemError(errno);
        cancel();
        return std::unexpected(error);
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const QString error = systemError(errno);
        cancel();
        return std::unexpected(error);
    }
    // rename() replaces the entry under the name itself, a link included, never what it names.
    if (::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0) {
        const QString error = systemError(errno);
        cancel();
        return std::unexpected(error);
    }
    m_temporary.clear();
    return {};
}

void OwnerOnlySaveFile::cancel()
{
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty()) ::unlink(std::exchange(m_temporary, QByteArray()).constData());
}

std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes)
{
    OwnerOnlySaveFile file(path);
    if (auto opened = file.open(); !opened) return opened;
    if (auto written = file.write(bytes); !written) return written;
    return file.commit();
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
