#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

// Each fuzz target defines the libFuzzer entry point; the same file builds either as a libFuzzer
// program (clang, sanitizers) or, with FuzzMain.cpp, as a plain program that replays a corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace pennrook::fuzz {

// Once per process: a Qt application object, home and settings folders in a private temporary
// folder (nothing touches the user's files), and Qt's log output silenced (decoders log what they
// refuse, which would drown the fuzzer's own output). Fatal messages still abort.
void initialize();
// The same with a Gui application (fonts, painting; the offscreen platform in the test suite), for
// targets that measure text or paint.
void initializeGui();

// The input as bytes, without copying it.
inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of the process's own, emptied of its files on every call, for readers of files.
QString emptyFolder();
// Writes `bytes` as the file at `path` (replacing it), or fails.
void writeFile(const QString& path, QByteArrayView bytes);

// A finding: prints `what` and aborts, so libFuzzer keeps the input and the replay fails.
[[noreturn]] void fail(const char* what);

}  // namespace pennrook::fuzz

#define PENNROOK_FUZZ_CHECK(cond)                                               \
    do {                                                                        \
        if (!(cond)) ::pennrook::fuzz::fail(__FILE__ ": check failed: " #cond); \
    } while (false)
