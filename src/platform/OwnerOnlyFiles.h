#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <expected>

namespace pennrook::platform {

// Files that hold a user's data are private to the user: folders 0700, files 0600.

// Creates `path` and any missing parents, owner-only; tightens an existing folder's mode.
std::expected<void, QString> ensureOwnerOnlyDir(const QString& path);

// Replaces `path` atomically with `bytes` (write to a temporary file, then rename), owner-only.
// A crash at any moment leaves either the old or the new file, never a torn one.
std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes);

}  // namespace pennrook::platform
