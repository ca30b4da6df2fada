#pragma once

#include <QtCore/QByteArrayView>

#include <expected>
#include <span>

#include <sys/types.h>
#include <sys/uio.h>

namespace pennrook::platform {

// The system's gather write, or a stand-in for it (tests).
using GatherWriteCall = ssize_t (*)(int fd, const iovec* pieces, int count);

// Writes every byte of `pieces`, in order, to `fd` in as few calls as the system takes (at most
// `IOV_MAX` pieces a call), without joining them first: a call that wrote less than it was given
// goes on from the byte where it stopped, and one interrupted by a signal is made again. The error
// number of a failure (after which some of the bytes may have been written).
std::expected<void, int> writeGathered(int fd, std::span<const QByteArrayView> pieces, GatherWriteCall call = ::writev);

}  // namespace pennrook::platform
