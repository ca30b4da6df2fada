#pragma once

#include "store/CacheFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::platform {
class JsonReader;
}

// The edit journal's records (see CacheJournal): how one write is written from the cache before it,
// and how a start makes it again onto the cache it read.
namespace pennrook::store::journal {

// Where a record stands among the others, so that each can be read without the ones around it: the
// cache file it follows, and the records before it that last changed the document and the baseline
// (0 for none since that file). A start that cannot read a record knows from the next one whether
// the document or the baseline changed in between.
struct RecordPlace {
    qint64 generation = 0;
    qint64 revision = 0;
    CacheFileDigest base;
    qint64 lastState = 0;
    qint64 lastBaseline = 0;
};

struct WrittenRecord {
    QByteArray bytes;
    bool state = false;     // it changes the document
    bool baseline = false;  // it changes the baseline
};

// The record of the write from `before` to `now`. It ends with `kNoRoomMark`: whether it went into
// room the file already held is set once its place is known.
std::expected<WrittenRecord, QString> recordOf(const Cache& before, const Cache& now, const RecordPlace& place);
inline constexpr QByteArrayView kNoRoomMark = "\"room\":0}";

// What a replay knows of the cache it makes: whether the document and the baseline are exactly what
// the records left them, and which records last changed them.
struct ReplayState {
    qint64 lastRevision = 0;
    qint64 stateAt = 0;
    qint64 baselineAt = 0;
    bool stateExact = true;
    bool baselineExact = true;
    // A record was missing or could not be made: what the journal held is not all here.
    bool lost = false;
    int replayed = 0;
    // The cache as the records left it up to the first edit that is missing, should what is made
    // by id after it not stand as a document.
    std::optional<Cache> lastExact;

    void leaveExactState(const Cache& cache)
    {
        if (!stateExact) return;
        lastExact = cache;
        stateExact = false;
    }
    void lose(const Cache& cache)
    {
        lost = true;
        leaveExactState(cache);
        baselineExact = false;
    }
};

// One record made onto `cache`. While the document is exactly what the records before left it,
// each change is made as it was written, or not at all; once an edit is missing, each field's change
// is made where it still finds its own records (`DocumentDelta::applyWhatFits`), and left out where
// it does not. The sync state each record holds whole (revisions, pending mark, partner).
void replayRecord(Cache& cache, const platform::JsonReader& record, qint64 revision, ReplayState& at);

}  // namespace pennrook::store::journal
