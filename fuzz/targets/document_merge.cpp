// The server's copy of the account document, merged with this device's as a refused push merges
// them: the copy is outside input, once as the server's side and once as the baseline both sides
// last agreed on (which came from the server too). Whatever it holds:
//   - both choices meet the same collisions, and with none they give the same document;
//   - a record that only one side touched comes out as that side left it, and a record one side
//     deleted while the other left it alone stays deleted;
//   - every collision has its line for the alert, naming where it is.

#include "FuzzSupport.h"

#include "model/calendar/Clock.h"
#include "model/document/AppData.h"
#include "model/document/DocumentFields.h"
#include "model/sync/CollisionText.h"
#include "model/sync/DocumentMerge.h"
#include "platform/JsonReader.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimeZone>

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

template <class T>
struct IdList : std::false_type {};
template <class E>
    requires model::record_merge_detail::RecordWithId<E>
struct IdList<QList<E>> : std::true_type {
    using Element = E;
};

template <class E>
QHash<QString, const E*> byId(const QList<E>& list, bool& unique)
{
    QHash<QString, const E*> out;
    for (const E& e : list) {
        if (out.contains(e.id)) unique = false;
        out.insert(e.id, &e);
    }
    return out;
}

// The promise of one merge over its three documents, for each list of records with ids.
void checkMerge(const model::AppData& base, const model::AppData& mine, const model::AppData& theirs,
                const model::sync::MergedDocument& merged)
{
    platform::JsonFields<model::AppData>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(base.*f.member)>;
        if constexpr (IdList<M>::value) {
            bool unique = true;
            const auto b = byId(base.*f.member, unique);
            const auto m = byId(mine.*f.member, unique);
            const auto t = byId(theirs.*f.member, unique);
            const auto out = byId(merged.document.*f.member, unique);
            if (!unique) return;  // a damaged list merges whole
            const QString list = QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
            const auto asked = [&](const QString& id) {
                for (const auto& c : merged.collisions)
                    if (c.list == list && (c.recordId == id || c.recordId.isEmpty())) return true;
                return false;
            };
            // Untouched here: the server's record, or none where the server deleted it.
            for (auto it = b.cbegin(); it != b.cend(); ++it) {
                const auto mAt = m.constFind(it.key());
                const auto tAt = t.constFind(it.key());
                if (mAt != m.cend() && **mAt == **it && !asked(it.key())) {
                    const auto at = out.constFind(it.key());
                    if (tAt == t.cend()) PENNROOK_FUZZ_CHECK(at == out.cend());
                    else PENNROOK_FUZZ_CHECK(at != out.cend() && **at == **tAt);
                }
                // Deleted here and left alone there: gone.
                if (mAt == m.cend() && tAt != t.cend() && **tAt == **it) PENNROOK_FUZZ_CHECK(!out.contains(it.key()));
            }
            // A record the server added that this device never held: in the merge as the server wrote it.
            for (auto it = t.cbegin(); it != t.cend(); ++it)
                if (!b.contains(it.key()) && !m.contains(it.key())) {
                    const auto at = out.constFind(it.key());
                    PENNROOK_FUZZ_CHECK(at != out.cend());
                    if (at != out.cend() && !asked(it.key())) PENNROOK_FUZZ_CHECK(**at == **it);
                }
        }
    });
}

void mergeBothWays(const model::AppData& base, const model::AppData& mine, const model::AppData& theirs)
{
    const auto clock = model::calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone::utc());
    const auto kept = model::sync::mergedDocuments(base, mine, theirs, model::MergeSide::mine, clock);
    const auto dropped = model::sync::mergedDocuments(base, mine, theirs, model::MergeSide::theirs, clock);
    PENNROOK_FUZZ_CHECK(kept.collisions == dropped.collisions);
    if (kept.collisions.isEmpty()) PENNROOK_FUZZ_CHECK(kept.document == dropped.document);
    checkMerge(base, mine, theirs, kept);
    checkMerge(base, mine, theirs, dropped);

    model::sync::CollisionLooks looks;
    looks.partner = model::SyncPartnerRef{7, QStringLiteral("Nadia")};
    for (const auto language : {locale::AppLanguage(locale::AppLanguage::en), locale::AppLanguage(locale::AppLanguage::de)}) {
        looks.language = language;
        const auto lines = model::sync::collisionLines(kept.collisions, base, mine, theirs, looks);
        PENNROOK_FUZZ_CHECK(lines.size() <= kept.collisions.size());
        PENNROOK_FUZZ_CHECK(lines.isEmpty() == kept.collisions.isEmpty());
        for (const auto& line : lines) {
            PENNROOK_FUZZ_CHECK(!line.where.isEmpty());
            (void)line.text();
        }
    }
}

// This device's copy: the server's with the edits a user makes, on records of every kind it holds.
model::AppData editedHere(model::AppData d)
{
    if (!d.bills.isEmpty()) {
        d.bills[0].amount += 1000;
        d.bills[0].notes = QStringLiteral("here");
    }
    if (d.bills.size() > 1) d.bills.removeAt(1);
    if (!d.spendingEntries.isEmpty()) d.spendingEntries[0].category = QStringLiteral("fashion_clothes");
    if (!d.creditLines.isEmpty() && !d.creditLines[0].transactions.isEmpty())
        d.creditLines[0].transactions.edit(0, [](model::Transaction& t) {
            t.amount += 5;
            t.description = QStringLiteral("here");
        });
    for (model::Mortgage& m : d.mortgages)
        if (m.schedule && !m.schedule->periods.isEmpty()) m.schedule->periods[0].rate += 0.5;
    for (model::Goal& g : d.goals) g.name += QStringLiteral(" here");
    for (model::Asset& a : d.assets) a.lastPrice = a.lastPrice.value_or(0) + 1;
    model::Bill added;
    added.id = QStringLiteral("here-added");
    added.name = QStringLiteral("Added here");
    added.amount = 10;
    added.dueDay = 3;
    d.bills.append(added);
    d.mainCurrency = QStringLiteral("USD");
    return d;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(document_merge)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    auto parsed = platform::JsonDocument::parse(fuzz::bytesOf(data, size));
    if (!parsed) return 0;
    auto server = parsed->decode<model::AppData>();
    if (!server) return 0;

    // The server's copy as the other side: the baseline is the server's copy with its first
    // records as they were before (a record less, a field back), this device's the baseline edited.
    model::AppData base = *server;
    if (!base.bills.isEmpty()) base.bills[0].name += QStringLiteral(" before");
    if (!base.spendingEntries.isEmpty()) base.spendingEntries.removeLast();
    if (!base.creditLines.isEmpty()) base.creditLines[0].bankName += QStringLiteral(" before");
    mergeBothWays(base, editedHere(base), *server);

    // The server's copy as the baseline, and a small server's copy of its own moved on from it.
    model::AppData moved = *server;
    if (!moved.bills.isEmpty()) moved.bills[0].amount += 2000;
    if (!moved.creditLines.isEmpty()) moved.creditLines.removeFirst();
    mergeBothWays(*server, editedHere(*server), moved);
    return 0;
}
