#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <expected>

#include <optional>
#include <vector>

// The edit journal's file: its frames, as they lie in it (a head line with the payload's length and
// its CRC-32, then the payload on one line), and the plain reads and writes of its bytes. Reading the
// frames back finds every one whose CRC holds and tells a write that never ended (the journal's room
// showing through, a frame cut short) from bytes that were damaged.
namespace pennrook::store::journal {

// A frame's first line: the payload's length and its CRC-32, in a few bytes.
inline constexpr qsizetype kMaxFrameHead = 32;
// The journal's first frame names it (its account, generation and cache file): it is never longer.
inline constexpr qsizetype kMaxFirstFrame = 1024;

QByteArray frameOf(const QByteArray& payload);

struct Frame {
    QByteArray payload;  // a view into the journal's bytes
    qsizetype begin = 0;
    qsizetype end = 0;
    // Its head and its line break are as written (a frame read without them is sound, but the file is
    // no longer one to write on).
    bool whole = true;
};

// The frame at `at`, when its payload is there and its CRC holds. A frame is a head line and a
// payload line (JSON written here never holds a line break), so the CRC alone vouches for a frame:
// one whose length in the head was damaged is still found whole, and still checked. The frame's
// bytes end at `end` (the room after it is not read). `budget` is what may still be checked, so that
// a search through a damaged journal for its next frame costs a few passes over it at most.
std::optional<Frame> frameAt(const QByteArray& data, qsizetype at, qsizetype end, qint64& budget);

// Whether the bytes from `from` to `end`, after the last frame, are what a write that never ended
// leaves (a frame cut short, or one whose bytes did not all reach the room) rather than a damaged
// frame. Such a write was never acknowledged: nothing the user was told is saved is in it.
bool looksTorn(const QByteArray& data, qsizetype from, qsizetype end);

// What a pass over the journal's bytes found: every frame whose CRC holds, in order, and what the
// bytes between and after them were.
struct Scan {
    std::vector<Frame> frames;
    bool damaged = false;      // bytes that are no frame before the last one
    bool tornTail = false;     // after the last frame, a write that never ended, the room after it
    bool damagedTail = false;  // after the last frame, bytes that are no frame
    // Those bytes are no more than one frame at the journal's start, whole or cut anywhere: its
    // first frame, which names the journal and holds no edit.
    bool onlyFirstFrameDamaged = false;
};

Scan scanFrames(const QByteArray& data);

// The system's words for an error number.
QString systemText(int error);

// `size` bytes written at `at`; on a failure, how far they reached is in `reached`.
std::expected<void, QString> writeAt(int fd, const char* data, qsizetype size, qint64 at, qint64* reached = nullptr);

// The journal's first `limit` bytes, and how long it is. Only a regular file of this user's own is
// read, never through a link.
struct JournalBytes {
    QByteArray data;
    qint64 size = 0;
};
std::optional<JournalBytes> readJournalBytes(const QString& path, qint64 limit);

}  // namespace pennrook::store::journal
