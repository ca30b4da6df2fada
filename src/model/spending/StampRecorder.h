#pragma once

#include "model/document/AppDataFwd.h"

#include <memory>
#include <optional>

namespace pennrook::model::spending {

// Settles who recorded each card transaction and spending entry, and carries forward the facts an
// edit form may not bring back (capture source, billed state, a line's own currency and limit in
// it, a charge's amount in that currency). `previous` is the document before a change, `changed`
// the change's result, `accountId` the signed-in account; returns `changed` with those fields
// settled. Records new to the document get `accountId`; every other record keeps the recorder it
// had. Pure.
AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId);

// What the stamps made one after another learnt of the lists they searched: which ids each list may
// hold, kept for as long as the list's storage stays the same. A later stamp looking for a few ids
// passes by every list they cannot be in, so an edit reads only the lists it changed. Its results
// are those of `stampRecorder` without it. Used by one thread at a time.
class StampMemo {
public:
    StampMemo();
    ~StampMemo();
    StampMemo(const StampMemo&) = delete;
    StampMemo& operator=(const StampMemo&) = delete;

    // How many records of the previous document the last stamp read while searching for ids.
    qsizetype recordsRead() const;
    // Lets go of the lists the memo gave up since (call it where a commit does not wait).
    void releaseRetired();

    struct Kept;
    Kept& kept() { return *m_kept; }

private:
    std::unique_ptr<Kept> m_kept;
};

AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId,
                      StampMemo& memo);

}  // namespace pennrook::model::spending
