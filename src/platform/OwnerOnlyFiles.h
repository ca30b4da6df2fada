#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <span>

namespace pennrook::platform {

// Files that hold a user's data are private to the user: folders 0700, files 0600.

// Creates `path` and any missing parents, owner-only; tightens an existing folder's mode.
std::expected<void, QString> ensureOwnerOnlyDir(const QString& path);

// `ensureOwnerOnlyDir` for a folder of ours inside another of ours (the receipts of an account):
// `path` itself must be a folder, never a link to one elsewhere, whose files would then be written
// over, read or removed in its name. A link in its place is removed (never what it names) and a
// folder made; any other entry there that is no folder is set aside (`keepAside`).
std::expected<void, QString> ensureOwnerOnlySubfolder(const QString& path);

// A new owner-only file that takes the place of `path` in one step when committed: the bytes go to
// a file beside it that has no name while it is written (0600 from the moment it exists); `commit`
// writes it through to the disk, gives it a name and renames it over `path`, then writes the folder
// through too. The rename replaces whatever entry has the name: a link there is replaced by the
// file, and what the link named is never opened, written or truncated. A crash at any moment
// leaves either the old or the new file, and nothing beside them: only for the moment between
// naming the file and renaming it does it have a name of its own ("<name>.XXXXXX"), which
// `sweepUnfinishedSaves` clears at the next start. Where the filesystem cannot make a file without
// a name, the file has that name while it is written. Dropped without a commit, the file goes.
// Failures carry the system's own words ("No space left on device"), taken when they happen.
//
// The folder it goes into is one of ours, made owner-only with any missing parents, unless it is
// one the user chose (`SaveFolder::asChosen`): that one must be there, and its mode is never
// changed; only the file is owner-only.
enum class SaveFolder { ownerOnly, asChosen };

class OwnerOnlySaveFile {
public:
    explicit OwnerOnlySaveFile(QString path, SaveFolder folder = SaveFolder::ownerOnly);
    ~OwnerOnlySaveFile();
    OwnerOnlySaveFile(const OwnerOnlySaveFile&) = delete;
    OwnerOnlySaveFile& operator=(const OwnerOnlySaveFile&) = delete;

    // Makes the folder (owner-only, unless it is the user's) and the file.
    std::expected<void, QString> open();
    // All of `bytes`, or the failure; after a failure the file can only be cancelled.
    std::expected<void, QString> write(QByteArrayView bytes);
    // All of `pieces` in order, gathered by the system rather than joined here.
    std::expected<void, QString> write(std::span<const QByteArrayView> pieces);
    // Through to the disk, then in the place of `path`, and the folder through to the disk.
    std::expected<void, QString> commit();
    // Removes the file; `path` stays as it was.
    void cancel();

    const QString& path() const { return m_path; }
    // Whether the file being written has no name (tests).
    bool isUnnamed() const { return m_fd >= 0 && m_temporary.isEmpty(); }

private:
    QString m_path;
    SaveFolder m_folderKind;
    QByteArray m_name;       // the file's name in its folder
    QByteArray m_temporary;  // the file's own name in the folder while it has one
    int m_folder = -1;
    int m_fd = -1;
};

// Removes what saves of `path` that never finished left beside it: entries named "<name>.XXXXXX"
// (six letters or digits) that are regular files of this user, owner-only, and that no process
// still writes (each save holds a lock on its file until it is in place). Never follows a link; a
// link with such a name stays. The names removed, for the log.
QStringList sweepUnfinishedSaves(const QString& path);

// Replaces `path` atomically with `bytes` through an `OwnerOnlySaveFile`.
std::expected<void, QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes,
                                                SaveFolder folder = SaveFolder::ownerOnly);

// Why a file of the user's was not read.
enum class OwnFileRefusal {
    missing,     // nothing there
    notAFile,    // a folder, a pipe, a device, a socket
    notOurs,     // another user's
    tooLarge,    // beyond the limit the reader gave
    unreadable,  // the system refused to open or read it
    link,        // a link, where the reader takes none
};

// Whether a link in the place of the file is followed to what it names.
enum class LinksRead { followed, refused };

// The bytes of `path` when it is a regular file of this user of at most `limit` bytes: for files
// another program could have put in the user's folders (a pipe would make the read wait for ever,
// a device never ends). A link is followed, and what it names passes the same test, unless `links`
// refuses it: the files of an account are never read through a link, which would make another
// file stand for one of theirs. Nothing else is opened, and more than `limit` bytes are never
// read, also from a file that grows meanwhile.
std::expected<QByteArray, OwnFileRefusal> readOwnRegularFile(const QString& path, qint64 limit,
                                                             LinksRead links = LinksRead::followed);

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
