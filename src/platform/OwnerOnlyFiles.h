#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>

namespace pennrook::platform {

// Files that hold a user's data are private to the user: folders 0700, files 0600.

// Creates `path` and any missing parents, owner-only; tightens an existing folder's mode.
std::expected<void, QString> ensureOwnerOnlyDir(const QString& path);

// A new owner-only file that takes the place of `path` in one step when committed: the bytes go to
// a temporary file beside it (0600 from the moment it exists), `commit` writes it through to the
// disk and renames it over `path`. The rename replaces whatever entry has the name: a link there is
// replaced by the file, and what the link named is never opened, written or truncated. A crash at
// any moment leaves either the old or the new file. Dropped without a commit, the temporary file
// goes. Failures carry the system's own words ("No space left on device"), taken when they happen.
class OwnerOnlySaveFile {
public:
    explicit OwnerOnlySaveFile(QString path);
    ~OwnerOnlySaveFile();
    OwnerOnlySaveFile(const OwnerOnlySaveFile&) = delete;
    OwnerOnlySaveFile& operator=(const OwnerOnlySaveFile&) = delete;

    // Makes the folder (owner-only) and the temporary file.
    std::expected<void, QString> open();
    // All of `bytes`, or the failure; after a failure the file can only be cancelled.
    std::expected<void, QString> write(QByteArrayView bytes);
    // Through to the disk, then in the place of `path`.
    std::expected<void, QString> commit();
    // Removes the temporary file; `path` stays as it was.
    void cancel();

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QByteArray m_temporary;  // its name on the disk
    int m_fd = -1;
};

// Replaces `path` atomically with `bytes` through an `OwnerOnlySaveFile`.
std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes);

// Removes `path` and, when it is a folder, everything below it. A link met on the way, `path`
// itself included, is removed as a link: removal never reaches what a link names. A missing `path`
// is no failure; an entry that would not go is, after everything else that could go went.
std::expected<void, QString> removeWithoutFollowingLinks(const QString& path);

// How many set-aside copies of one file are kept; older ones are removed.
inline constexpr int kKeptAsideCopies = 3;

// A file of the user's data that cannot be read is moved out of the way before anything replaces
// it, so that what it still holds (edits not yet synchronised, settings) can be recovered by hand.
// The copy stays in the same folder, owner-only, named after the file and `now` in UTC:
// "cached_state.json" becomes "cached_state.unreadable-20250301-081500-123.json". Only the newest
// `kKeptAsideCopies` copies of the file are kept. A link is moved as the link. Returns where the
// file went.
std::expected<QString, QString> keepAside(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

}  // namespace pennrook::platform
