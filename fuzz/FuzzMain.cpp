// Replays fuzz inputs without libFuzzer: every target of targets/ is in this one program, and
// `pennrook-fuzz-replay <target> <input file or folder>...` gives every file named, and every file
// inside a folder named, to that target's entry point once. A crash, a sanitizer report or a failed
// check ends the program with an error, so the corpus (with the inputs of past findings) runs as a
// regression test under the project's own compiler.

#include "FuzzSupport.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace pennrook::fuzz {
namespace {

struct Target {
    const char* name;
    Entry entry;
};

std::vector<Target>& targets()
{
    static std::vector<Target> all;
    return all;
}

}  // namespace

TargetRegistration::TargetRegistration(const char* name, Entry entry) { targets().push_back({name, entry}); }

}  // namespace pennrook::fuzz

int main(int argc, char** argv)
{
    using pennrook::fuzz::targets;
    const auto target = argc > 1 ? std::find_if(targets().begin(), targets().end(),
                                                [&](const auto& t) { return std::strcmp(t.name, argv[1]) == 0; })
                                 : targets().end();
    if (target == targets().end()) {
        std::fprintf(stderr, "usage: %s <target> <input file or folder>...\ntargets:", argv[0]);
        for (const auto& t : targets()) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    QStringList files;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
        } else {
            files << path;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.isEmpty()) {
        std::fprintf(stderr, "%s: no inputs given\n", argv[0]);
        return 2;
    }
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        // A copy of exactly the input's size, so reads past its end are seen as they are under
        // libFuzzer.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[size_t(bytes.size())]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        std::fprintf(stderr, "%s\n", qPrintable(path));
        target->entry(copy.get(), size_t(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
