// What a benchmark writes to the running program's frame probe, in the pieces a pipe may hand it:
// the commands read are the same whichever way the bytes are cut, each `go` names a command, and
// what is held back for the next read stays bounded.

#include "FuzzSupport.h"

#include "program/FrameProbeInput.h"

using namespace pennrook;
using program::FrameProbeCommand;

namespace PENNROOK_FUZZ_FILE {

std::vector<FrameProbeCommand> readInPieces(const QByteArray& bytes, qsizetype piece, QByteArray& pending)
{
    std::vector<FrameProbeCommand> all;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        pending.append(bytes.mid(at, piece));
        for (auto& command : program::takeFrameProbeCommands(pending)) all.push_back(std::move(command));
        PENNROOK_FUZZ_CHECK(pending.size() <= program::kMaxFrameProbeLine);
        PENNROOK_FUZZ_CHECK(!pending.contains('\n'));
    }
    return all;
}

bool same(const std::vector<FrameProbeCommand>& a, const std::vector<FrameProbeCommand>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].name != b[i].name) return false;
    return true;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(frame_probe)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray whole;
    const auto once = readInPieces(bytes, std::max<qsizetype>(bytes.size(), 1), whole);
    for (const auto& command : once)
        PENNROOK_FUZZ_CHECK(command.kind != FrameProbeCommand::Kind::go || !command.name.isEmpty());
    // Read in small pieces: the same commands, and the same start of a line held back (an input
    // past the bound may have a line dropped in pieces that a whole read keeps).
    if (bytes.size() <= program::kMaxFrameProbeLine) {
        QByteArray cut;
        PENNROOK_FUZZ_CHECK(same(readInPieces(bytes, 7, cut), once));
        PENNROOK_FUZZ_CHECK(cut == whole);
    }
    return 0;
}
