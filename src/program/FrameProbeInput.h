#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

// What the frame probe reads on its standard input: lines of "go <command object name>", "cpu",
// "memory", "edit" or "sync".
// Anything else is ignored; a line longer than `kMaxLine` without its end is dropped whole, so a
// writer that never sends a newline cannot make the probe hold more and more.
namespace pennrook::program {

struct FrameProbeCommand {
    enum class Kind { cpu, go, memory, edit, sync };
    Kind kind = Kind::cpu;
    QString name;  // the command's object name, for `go`
};

inline constexpr qsizetype kMaxFrameProbeLine = 4096;

// Takes every whole line from `pending` (what is left is the start of the next line) and gives the
// commands they hold, in order.
inline std::vector<FrameProbeCommand> takeFrameProbeCommands(QByteArray& pending)
{
    std::vector<FrameProbeCommand> commands;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        const QByteArray line = pending.left(end).trimmed();
        pending.remove(0, end + 1);
        if (line == "cpu") {
            commands.push_back({FrameProbeCommand::Kind::cpu, {}});
        } else if (line == "memory") {
            commands.push_back({FrameProbeCommand::Kind::memory, {}});
        } else if (line == "edit") {
            commands.push_back({FrameProbeCommand::Kind::edit, {}});
        } else if (line == "sync") {
            commands.push_back({FrameProbeCommand::Kind::sync, {}});
        } else if (line.startsWith("go ")) {
            const QString name = QString::fromUtf8(line.mid(3)).trimmed();
            if (!name.isEmpty()) commands.push_back({FrameProbeCommand::Kind::go, name});
        }
    }
    if (pending.size() > kMaxFrameProbeLine) pending.clear();
    return commands;
}

}  // namespace pennrook::program
