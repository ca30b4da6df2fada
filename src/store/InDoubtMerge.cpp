#include "store/InDoubtMerge.h"

#include "model/document/AppData.h"
#include "model/document/DocumentFields.h"

#include <QtCore/QHash>

#include <algorithm>

namespace pennrook::store {

namespace {

// Each record and setting in which `merged` differs from `server`, told as a collision: what a
// merge through a baseline that may be too old cannot tell apart from this device's own work.
QList<model::sync::DocumentCollision> differencesFrom(const model::AppData& server, const model::AppData& merged)
{
    using Kind = model::MergeCollision::Kind;
    QList<model::sync::DocumentCollision> out;
    platform::JsonFields<model::AppData>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(server.*f.member)>;
        const M& s = server.*f.member;
        const M& m = merged.*f.member;
        if (s == m) return;
        // What the app writes for itself is no one's work to ask about.
        for (const auto& own : model::sync::ownBookkeeping())
            if (own.list.empty() && own.row == f.key) return;
        if constexpr (std::is_same_v<M, model::CustomCategories>) {
            M same = m;
            same.spendingVersion = s.spendingVersion;
            same.assetVersion = s.assetVersion;
            if (same == s) return;
        }
        const QString list = QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
        if constexpr (model::record_merge_detail::List<M>::value) {
            using E = typename model::record_merge_detail::List<M>::Element;
            if constexpr (model::record_merge_detail::RecordWithId<E>) {
                QHash<QString, const E*> held;
                for (const E& e : s) held.insert(e.id, &e);
                QSet<QString> seen;
                for (const E& e : m) {
                    seen.insert(e.id);
                    const auto at = held.constFind(e.id);
                    if (at == held.cend()) out.append({list, e.id, {QString(), Kind::changedMineRemovedTheirs}});
                    else if (!(**at == e)) out.append({list, e.id, {QString(), Kind::bothChanged}});
                }
                for (const E& e : s)
                    if (!seen.contains(e.id)) out.append({list, e.id, {QString(), Kind::removedMineChangedTheirs}});
                return;
            }
        }
        out.append({list, QString(), {list, Kind::bothChanged}});
    });
    return out;
}

}  // namespace

void takeEntry(model::AppData& into, const model::AppData& from, const QString& list, const QString& id)
{
    platform::JsonFields<model::AppData>::fields.forEach([&](const auto& f) {
        if (list != QLatin1String(f.key.data(), qsizetype(f.key.size()))) return;
        using M = std::remove_cvref_t<decltype(into.*f.member)>;
        if constexpr (model::record_merge_detail::List<M>::value) {
            using E = typename model::record_merge_detail::List<M>::Element;
            if constexpr (model::record_merge_detail::RecordWithId<E>) {
                if (!id.isEmpty()) {
                    using L = model::record_merge_detail::List<M>;
                    const M& have = into.*f.member;
                    const M& take = from.*f.member;
                    const auto at = [&id](const M& l) {
                        for (qsizetype i = 0; i < l.size(); ++i)
                            if (l[i].id == id) return i;
                        return qsizetype(-1);
                    };
                    const qsizetype taken = at(take);
                    const qsizetype had = at(have);
                    M out;
                    for (qsizetype i = 0; i < have.size(); ++i) {
                        if (i != had) L::append(out, have, i);
                        else if (taken >= 0) L::append(out, take, taken);
                    }
                    if (had < 0 && taken >= 0) L::append(out, take, taken);
                    into.*f.member = std::move(out);
                    return;
                }
            }
        }
        into.*f.member = from.*f.member;
    });
}

QSet<std::pair<QString, QString>> changesBetween(const model::AppData& base, const model::AppData& document)
{
    QSet<std::pair<QString, QString>> out;
    for (const auto& change : differencesFrom(base, document)) out.insert({change.list, change.recordId});
    return out;
}

InDoubtMerge mergedInDoubt(const model::AppData& base, const model::AppData& mine, const model::AppData& server,
                           const PushDoubt& doubt, const model::calendar::Clock& clock)
{
    using Kind = model::MergeCollision::Kind;
    InDoubtMerge out{model::sync::mergedDocuments(base, mine, server, model::MergeSide::mine, clock), 0, base};
    out.ownCollisions = out.merged.collisions.size();
    if (!doubt) return out;
    // Not even known what the push carried: nothing of this device's is known to have been sent.
    const bool carriedUnknown = !*doubt;
    for (auto& change : differencesFrom(server, out.merged.document)) {
        if (!carriedUnknown && !(*doubt)->contains({change.list, change.recordId})) continue;
        const bool told = std::ranges::any_of(out.merged.collisions, [&](const auto& c) {
            return c.list == change.list && c.recordId == change.recordId;
        });
        if (told) continue;
        // The server's copy lacks it: deleted there after the push stored it, or never arrived.
        change.notOnServer = change.at.kind == Kind::changedMineRemovedTheirs;
        // Discarding it keeps the server's copy: the baseline the answer merges through holds this
        // device's side, as if the push had been stored. A record not known to have been sent is
        // left out of that: the discard keeps it, since it may exist nowhere else.
        if (!(change.notOnServer && carriedUnknown))
            takeEntry(out.discardBase, out.merged.document, change.list, change.recordId);
        out.merged.collisions.append(std::move(change));
    }
    return out;
}

}  // namespace pennrook::store
