#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>

namespace pennrook::platform {

// Files that hold a user's data are private to the user: folders 0700, files 0600.

// Creates `path` and any missing parents, owner-only; tightens an existing folder's mode.
std::expected<void, QString> ensureOwnerOnlyDir(const QString& path);

// Replaces `path` atomically with `bytes` (write to a temporary file, then rename), owner-only.
// A crash at any moment leaves either the old or the new file, never a torn one.
std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes);

// How many set-aside copies of one file are kept; older ones are removed.
inline constexpr int kKeptAsideCopies = 3;

// A file of the user's data that cannot be read is moved out of the way before anything replaces
// it, so that what it still holds (edits not yet synchronised, settings) can be recovered by hand.
// The copy stays in the same folder, owner-only, named after the file and `now` in UTC:
// "cached_state.json" becomes "cached_state.unreadable-20250301-081500-123.json". Only the newest
// `kKeptAsideCopies` copies of the file are kept. Returns where the file went.
std::expected<QString, QString> keepAside(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

}  // namespace pennrook::platform
