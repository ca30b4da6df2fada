#pragma once

#include "model/document/DocumentChanges.h"

#include <QtCore/QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace pennrook::model {

struct AppData;

namespace keptDetail {
// One address per kind of kept results, through which the owner finds its own.
template <typename Kept>
inline constexpr char kTag = 0;
}  // namespace keptDetail

// Everything the pages keep of one account's document beyond a page: each area's kept results (one
// object of each kind, `of<Kept>()`, made on first use) live here and nowhere else. The account's
// store makes its owner with itself and drops it when it stops standing for the account (a
// sign-out, another account, demonstration data), so nothing of one account's figures is left for
// the next and nobody clears anything by hand.
//
// A kind may follow the documents the store installs: `void follow(const AppData& before, const
// AppData& now, const DocumentChanges& changes)` lets go of what can never be found again, and
// hands the new document's lists that equal the ones before to what it keeps in their place. Once
// the store holds no document every kind goes. A reference from `of` lasts while the document
// stands. One thread only.
class KeptResultsOwner {
public:
    // `generation` tells this owner from the ones its maker made before it; it moves on whenever
    // the owner lets go of everything, so that nothing worked out before compares with what is
    // worked out after.
    explicit KeptResultsOwner(qint64 generation = 0);
    ~KeptResultsOwner();
    KeptResultsOwner(const KeptResultsOwner&) = delete;
    KeptResultsOwner& operator=(const KeptResultsOwner&) = delete;

    template <typename Kept>
    Kept& of()
    {
        const void* tag = &keptDetail::kTag<Kept>;
        for (const Slot& slot : m_slots)
            if (slot.tag == tag) return *static_cast<Kept*>(slot.kept.get());
        Slot slot{tag, Held(new Kept(), [](void* kept) { delete static_cast<Kept*>(kept); }), nullptr};
        if constexpr (requires(Kept& k, const AppData& d, const DocumentChanges& c) { k.follow(d, d, c); })
            slot.follow = [](void* kept, const AppData& before, const AppData& now, const DocumentChanges& changes) {
                static_cast<Kept*>(kept)->follow(before, now, changes);
            };
        m_slots.push_back(std::move(slot));
        return *static_cast<Kept*>(m_slots.back().kept.get());
    }

    // The store installed `now` in place of `before` (none: it holds no document any more).
    void follow(const std::optional<AppData>& before, const std::optional<AppData>& now,
                const DocumentChanges& changes);
    // Lets go of every kept result.
    void clear();
    // How many kinds of kept results are held.
    qsizetype kinds() const { return qsizetype(m_slots.size()); }
    qint64 generation() const { return m_generation; }

private:
    using Held = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        const void* tag = nullptr;
        Held kept;
        void (*follow)(void*, const AppData&, const AppData&, const DocumentChanges&) = nullptr;
    };
    std::vector<Slot> m_slots;
    qint64 m_generation = 0;
};

}  // namespace pennrook::model
