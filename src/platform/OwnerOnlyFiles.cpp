#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOwnerOnlyFiles, "pennrook.files")

namespace pennrook::platform {

namespace {
constexpr auto kDirMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kFileMode = QFile::ReadOwner | QFile::WriteOwner;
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
            if (!QDir().mkdir(p, kDirMode) && !QFileInfo(p).isDir())
                return std::unexpected(QStringLiteral("cannot create folder ") + p);
        }
    }
    if (!QFile::setPermissions(path, kDirMode))
        return std::unexpected(QStringLiteral("cannot set the mode of folder ") + path);
    return {};
}

std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes)
{
    if (auto dir = ensureOwnerOnlyDir(QFileInfo(path).path()); !dir) return dir;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::unexpected(file.errorString());
    // The temporary file gets the final mode before any byte is written to it.
    file.setPermissions(kFileMode);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return std::unexpected(file.errorString());
    }
    if (!file.commit()) return std::unexpected(file.errorString());
    return {};
}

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
    } while (QFileInfo::exists(target));

    // Owner-only before it takes its new name, whatever mode the damaged file had.
    QFile::setPermissions(path, kFileMode);
    if (!QFile::rename(path, target))
        return std::unexpected(QStringLiteral("cannot move ") + path + QStringLiteral(" aside"));

    QStringList copies = folder.entryList({stem + QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
    std::sort(copies.begin(), copies.end(), std::greater<>());
    for (qsizetype i = kKeptAsideCopies; i < copies.size(); ++i)
        if (!folder.remove(copies[i])) qCWarning(lcOwnerOnlyFiles) << "cannot remove the old copy" << copies[i];
    return target;
}

}  // namespace pennrook::platform
