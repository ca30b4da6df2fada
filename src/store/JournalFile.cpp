#include "store/JournalFile.h"

#include "store/CacheFile.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennrook::store::journal {

QByteArray frameOf(const QByteArray& payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + kMaxFrameHead);
    frame += QByteArray::number(payload.size());
    frame += ' ';
    frame += QByteArray::number(crc32Of(payload), 16).rightJustified(8, '0');
    frame += '\n';
    frame += payload;
    frame += '\n';
    return frame;
}

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::optional<Frame> frameAt(const QByteArray& data, qsizetype at, qsizetype end, qint64& budget)
{
    const qsizetype headRoom = std::min(end - at, kMaxFrameHead + 1);
    if (headRoom < 11 || data.at(at) < '0' || data.at(at) > '9') return std::nullopt;
    const char* begin = data.constData() + at;
    const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', size_t(headRoom)));
    if (!newline) return std::nullopt;
    // "<length> <crc32 in hex>": the CRC is the head's last eight characters, after a space.
    const QByteArrayView head(begin, newline - begin);
    if (head.size() < 10 || head.at(head.size() - 9) != ' ') return std::nullopt;
    const QByteArrayView crcText = head.last(8);
    if (!std::all_of(crcText.begin(), crcText.end(), isHexDigit)) return std::nullopt;
    const quint32 crc = crcText.toUInt(nullptr, 16);
    const qsizetype start = at + head.size() + 1;
    const qsizetype reach = qsizetype(std::min<qint64>(end - start, std::max<qint64>(budget, 0)));
    const auto* lineEnd = static_cast<const char*>(std::memchr(data.constData() + start, '\n', size_t(std::max<qsizetype>(reach, 0))));
    // A payload line that runs to the end of the bytes is read too: its CRC tells whether it is whole.
    if (!lineEnd && reach < end - start) return std::nullopt;
    const qsizetype length = lineEnd ? lineEnd - (data.constData() + start) : end - start;
    budget -= length;
    Frame frame{QByteArray::fromRawData(data.constData() + start, length), at, start + length + (lineEnd ? 1 : 0),
                lineEnd != nullptr};
    if (crc32Of(frame.payload) != crc) return std::nullopt;
    const qsizetype space = head.indexOf(' ');
    bool lengthOk = false;
    frame.whole = frame.whole && head.first(space).toLongLong(&lengthOk) == length && lengthOk;
    return frame;
}

namespace {

// Where a write that stopped part of the way over the room shows through: its zeros.
constexpr qsizetype kRoomShowingThrough = 8;

}  // namespace

bool looksTorn(const QByteArray& data, qsizetype from, qsizetype end)
{
    const char* bytes = data.constData();
    const char* begin = data.constData() + from;
    const qsizetype headRoom = std::min(end - from, kMaxFrameHead + 1);
    const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', size_t(headRoom)));
    // The room shows through where the frame's own bytes should be, as far as its head says it
    // reaches: zeros after that are the room after a frame that was written whole.
    qsizetype reach = end;
    if (newline) {
        const QByteArrayView head(begin, newline - begin);
        const qsizetype space = head.indexOf(' ');
        bool lengthOk = false;
        const qint64 length = space > 0 ? head.first(space).toLongLong(&lengthOk) : 0;
        if (lengthOk && length >= 0) reach = qsizetype(std::min<qint64>(end, (newline - bytes) + 1 + length + 1));
    }
    qsizetype zeros = 0;
    for (qsizetype i = from; i < reach; ++i) {
        zeros = bytes[i] == 0 ? zeros + 1 : 0;
        if (zeros >= kRoomShowingThrough) return true;
    }
    if (!newline) return end - from <= kMaxFrameHead;  // a head cut short
    const qsizetype start = newline - data.constData() + 1;
    if (std::memchr(data.constData() + start, '\n', size_t(end - start))) return false;  // whole, and damaged
    // A payload without its line break: cut short when its head says it is longer.
    const QByteArrayView head(begin, newline - begin);
    const qsizetype space = head.indexOf(' ');
    bool lengthOk = false;
    const qint64 length = space > 0 ? head.first(space).toLongLong(&lengthOk) : 0;
    return lengthOk && length > end - start;
}

Scan scanFrames(const QByteArray& data)
{
    Scan scan;
    // Read byte by byte below: through the pointer, not a checked access per byte.
    const char* bytes = data.constData();
    // The room after the frames is zeros; a frame never ends in one.
    qsizetype end = data.size();
    while (end > 0 && bytes[end - 1] == 0) --end;
    qint64 budget = qint64(data.size()) * 4 + (1 << 20);
    qsizetype at = 0;
    while (at < end) {
        if (auto frame = frameAt(data, at, end, budget)) {
            at = frame->end;
            if (!frame->whole) scan.damaged = true;
            scan.frames.push_back(std::move(*frame));
            continue;
        }
        // No frame here: the next one begins after a line break, or after a record's closing brace
        // where the line break itself was damaged.
        const qsizetype from = at;
        qsizetype next = -1;
        for (qsizetype p = from + 1; p < end && budget > 0; ++p) {
            if (bytes[p - 1] != '\n' && !(p >= 2 && bytes[p - 2] == '}')) continue;
            if (auto frame = frameAt(data, p, end, budget)) {
                next = p;
                break;
            }
            --budget;
        }
        if (next < 0) {
            // A write that never ended lies in the room written ahead of it, so zeros follow it to
            // the file's end. Bytes that run to the end of the file were cut there by something
            // else, and whatever was written after them is gone with them.
            const bool inRoom = end < data.size();
            (inRoom && looksTorn(data, from, end) ? scan.tornTail : scan.damagedTail) = true;
            // Bytes from the journal's start that hold no more than its first frame's two lines (cut
            // anywhere in them, or damaged) held no edit.
            const qsizetype headEnd = data.indexOf('\n', from);
            const qsizetype payloadEnd = headEnd >= 0 && headEnd < end - 1 ? data.indexOf('\n', headEnd + 1) : -1;
            scan.onlyFirstFrameDamaged = scan.frames.empty() && from == 0 && end <= kMaxFirstFrame
                                         && (headEnd < 0 || headEnd >= end - 1 || payloadEnd < 0 || payloadEnd >= end - 1);
            break;
        }
        scan.damaged = true;
        at = next;
    }
    return scan;
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::expected<void, QString> writeAt(int fd, const char* data, qsizetype size, qint64 at, qint64* reached)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), off_t(at));
        if (written < 0) {
            if (errno == EINTR) continue;
            if (reached) *reached = at;
            return std::unexpected(systemText(errno));
        }
        data += written;
        size -= written;
        at += written;
    }
    if (reached) *reached = at;
    return {};
}

std::optional<JournalBytes> readJournalBytes(const QString& path, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info{};
    std::optional<JournalBytes> out;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        JournalBytes bytes;
        bytes.size = info.st_size;
        bytes.data.resize(qsizetype(std::min<qint64>(info.st_size, limit)));
        qsizetype done = 0;
        bool failed = false;
        while (done < bytes.data.size()) {
            const ssize_t n = ::pread(fd, bytes.data.data() + done, size_t(bytes.data.size() - done), off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            done += n;
        }
        bytes.data.truncate(done);
        if (!failed) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

}  // namespace pennrook::store::journal
