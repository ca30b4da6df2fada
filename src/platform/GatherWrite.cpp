#include "platform/GatherWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <vector>

namespace pennrook::platform {

std::expected<void, int> writeGathered(int fd, std::span<const QByteArrayView> pieces, GatherWriteCall call)
{
#ifdef IOV_MAX
    constexpr size_t kMaxPieces = IOV_MAX;
#else
    constexpr size_t kMaxPieces = 1024;
#endif
    std::vector<iovec> left;
    left.reserve(std::min(pieces.size(), kMaxPieces));
    size_t next = 0;  // the first piece not yet in `left`
    size_t at = 0;    // the first of `left` not yet written
    for (;;) {
        // Written ones make room for the pieces after them.
        left.erase(left.begin(), left.begin() + std::ptrdiff_t(at));
        at = 0;
        while (left.size() - at < kMaxPieces && next < pieces.size()) {
            const QByteArrayView piece = pieces[next++];
            if (!piece.isEmpty()) left.push_back({const_cast<char*>(piece.data()), size_t(piece.size())});
        }
        if (at == left.size()) return {};
        const int count = int(std::min(left.size() - at, kMaxPieces));
        const ssize_t written = call(fd, left.data() + at, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        if (written == 0) return std::unexpected(EIO);  // a regular file that takes nothing more
        // Past the pieces written whole, into the one it stopped in.
        size_t done = size_t(written);
        while (at < left.size() && done >= left[at].iov_len) done -= left[at++].iov_len;
        if (done > 0) {
            left[at].iov_base = static_cast<char*>(left[at].iov_base) + done;
            left[at].iov_len -= done;
        }
    }
}

}  // namespace pennrook::platform
