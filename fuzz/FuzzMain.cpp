// Replays fuzz inputs through a target without libFuzzer: every file named on the command line,
// and every file inside a folder named there, is given to LLVMFuzzerTestOneInput once. A crash,
// a sanitizer report or a failed check ends the program with an error, so the corpus (with the
// inputs of past findings) runs as a regression test under the project's own compiler.

#include "FuzzSupport.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <algorithm>
#include <memory>
#include <cstdio>

int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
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
        std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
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
        LLVMFuzzerTestOneInput(copy.get(), size_t(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
