#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

// Each fuzz target is one file of targets/ that writes its entry point as
//
//     PENNROOK_FUZZ_TARGET(name)(const uint8_t* data, size_t size) { using namespace PENNROOK_FUZZ_FILE; ... }
//
// and keeps its helpers in `namespace PENNROOK_FUZZ_FILE`. With libFuzzer (clang, sanitizers) the
// entry point is libFuzzer's and each file is a program of its own. Otherwise every target goes
// into one program that replays a corpus through the target it is named (FuzzMain.cpp), its files
// compiled in batches: there PENNROOK_FUZZ_FILE names a namespace of each file's own, so that the
// helpers of two files never meet.
#ifndef PENNROOK_FUZZ_FILE
#define PENNROOK_FUZZ_FILE pennrook_fuzz_file
#endif

#if defined(PENNROOK_FUZZ_REPLAY_ALL)
namespace pennrook::fuzz {
using Entry = int (*)(const uint8_t* data, size_t size);
// Made once per target before main runs: the replay finds the target by its name.
struct TargetRegistration {
    TargetRegistration(const char* name, Entry entry);
};
}  // namespace pennrook::fuzz
#define PENNROOK_FUZZ_TARGET(name)                                                                            \
    namespace PENNROOK_FUZZ_FILE {                                                                            \
    int entry(const uint8_t* data, size_t size);                                                              \
    const ::pennrook::fuzz::TargetRegistration registration(#name, &entry);                                   \
    }                                                                                                         \
    int PENNROOK_FUZZ_FILE::entry
#else
#define PENNROOK_FUZZ_TARGET(name)   \
    namespace PENNROOK_FUZZ_FILE {} \
    extern "C" int LLVMFuzzerTestOneInput
#endif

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
