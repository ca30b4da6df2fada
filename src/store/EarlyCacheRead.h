#pragma once

#include "platform/FileStamp.h"
#include "platform/SharedTask.h"
#include "store/CacheFile.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::platform {
class SerialWorker;
}

namespace pennrook::store {

// What the cache file was when it was looked at: enough to tell that it was replaced, grown or
// moved in meanwhile (every write of the cache file renames a new file into place).
using CacheFileStamp = platform::FileStamp;

// The active account's cache file, read and decoded at start-up before the session check has
// decided, on the cache writer that the account's store then takes over. Reading the file and
// building tens of thousands of records takes longer than the check's round trip; done side by
// side, the window shows the document as soon as the check says the session stands.
//
// Nothing of it is shown or used unless the store bound after the check is the one it was read for:
// the same cache file, under the account generation noted when it started (a sign-out, another
// account or any change of the signed-in account moves that on), and the file unchanged since. In
// every other case it is dropped and the store reads the file itself. The read only reads: an
// unreadable file is left for the store, which keeps it aside.
class EarlyCacheRead {
public:
    struct Result {
        CacheRestore restore;
        // The file before and after the read; a read of a file that changed under it is not used.
        CacheFileStamp before;
        CacheFileStamp after;
    };

    // Starts reading `cacheFile` at once on a writer of its own.
    explicit EarlyCacheRead(QString cacheFile);
    ~EarlyCacheRead();
    EarlyCacheRead(const EarlyCacheRead&) = delete;
    EarlyCacheRead& operator=(const EarlyCacheRead&) = delete;

    // The read of the active local account's cache file; none when no account is active (nobody is
    // signed in on this computer, so no store will want it).
    static std::unique_ptr<EarlyCacheRead> startForActiveAccount();

    const QString& cacheFile() const { return m_cacheFile; }
    quint64 accountGeneration() const { return m_accountGeneration; }
    const platform::SharedTask<Result>& result() const { return m_result; }

    // For the store that adopts the read: the writer (with the read queued or done on it) and the
    // read's result.
    std::unique_ptr<platform::SerialWorker> takeWriter();

private:
    QString m_cacheFile;
    quint64 m_accountGeneration;
    std::unique_ptr<platform::SerialWorker> m_writer;
    platform::SharedTask<Result> m_result;
};

}  // namespace pennrook::store
