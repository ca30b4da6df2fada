#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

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

}  // namespace pennrook::platform
