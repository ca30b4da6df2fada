#include "routes/SyncSharing.h"

#include "routes/SyncJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devserver::syncing {

namespace {

// An owner mark that names no account any id could be: records so marked belong to nobody who
// can read or write them. Pushes carrying one are refused; only documents stored before that check
// can still hold one.
constexpr qint64 kNoAccount = std::numeric_limits<qint64>::min();

// The account id an owner mark holds: an integer, or a number with an integral value in range
// (2.0 is the id 2). Nullopt for anything else.
std::optional<qint64> accountIdIn(const json::value& mark)
{
    if (mark.is_int64()) return mark.get_int64();
    if (mark.is_uint64()) {
        if (mark.get_uint64() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(mark.get_uint64());
    }
    if (mark.is_double()) {
        const double d = mark.get_double();
        // 2^63 itself is out of range; every double below it in magnitude converts exactly.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
        return qint64(d);
    }
    return std::nullopt;
}

std::optional<qint64> ownerOf(const json::value& record)
{
    if (!record.is_object()) return std::nullopt;
    const json::value* owner = record.get_object().if_contains("ownerAccountId");
    if (!owner || owner->is_null()) return std::nullopt;
    return accountIdIn(*owner).value_or(kNoAccount);
}

// The records of `state` that carry `ownerId`, list by list (the partner's records as a client saw them).
json::object recordsOwnedBy(const json::object& state, qint64 ownerId)
{
    json::object out;
    for (const auto& list : kOwnedLists) {
        json::array records;
        if (const json::value* v = state.if_contains(list.key); v && v->is_array())
            for (const json::value& record : v->get_array())
                if (ownerOf(record) == ownerId) records.push_back(record);
        out[list.key] = std::move(records);
    }
    return out;
}

bool partnerShares(const json::object& partnerState, std::string_view category)
{
    // A category without an entry, and every category without the map, counts as shared.
    const json::value* prefs = partnerState.if_contains("sharingPreferences");
    if (!prefs || !prefs->is_object()) return true;
    const json::value* flag = prefs->get_object().if_contains(category);
    return !flag || !flag->is_bool() || flag->get_bool();
}

// The partner's records of one list as the caller is shown them: those the partner holds for
// themselves, marked with the partner's id; none when the partner does not share the list.
json::array sharedRecords(const json::object& partnerState, const OwnedList& list, qint64 partnerId)
{
    json::array out;
    if (!partnerShares(partnerState, list.sharing)) return out;
    if (const json::value* v = partnerState.if_contains(list.key); v && v->is_array())
        for (const json::value& record : v->get_array()) {
            if (!record.is_object() || ownerOf(record)) continue;
            json::object copy = record.get_object();
            copy["ownerAccountId"] = partnerId;
            out.push_back(std::move(copy));
        }
    return out;
}

}  // namespace

std::optional<QString> badOwnerMark(const json::object& state, std::string_view member)
{
    for (const auto& list : kOwnedLists) {
        const json::value* v = state.if_contains(list.key);
        if (!v || !v->is_array()) continue;
        const json::array& records = v->get_array();
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i].is_object()) continue;
            const json::value* owner = records[i].get_object().if_contains("ownerAccountId");
            if (!owner || owner->is_null() || accountIdIn(*owner)) continue;
            return QStringLiteral("Invalid body: %1.%2[%3].ownerAccountId is not an account id.")
                .arg(QString::fromLatin1(member.data(), qsizetype(member.size())),
                     QString::fromLatin1(list.key.data(), qsizetype(list.key.size())))
                .arg(i);
        }
    }
    return std::nullopt;
}

json::object ownPart(json::object state, qint64 accountId)
{
    const auto someoneElses = [accountId](const json::value& record) {
        const auto owner = ownerOf(record);
        return owner && *owner != accountId;
    };
    for (const auto& list : kOwnedLists) {
        json::value* v = state.if_contains(list.key);
        if (!v || !v->is_array()) continue;
        json::array& records = v->get_array();
        // Most pushes carry nobody else's records: such a list stays as it is.
        if (std::none_of(records.begin(), records.end(), someoneElses)) continue;
        json::array kept(records.storage());
        kept.reserve(records.size());
        for (json::value& record : records)
            if (!someoneElses(record)) kept.push_back(std::move(record));
        *v = std::move(kept);
    }
    return state;
}

QByteArray mergedView(const StoredDocument* own, const Partner* partner, const StoredDocument* partnerDoc)
{
    if (!partner || !partnerDoc) return own ? own->text : QByteArray(R"({"baseCurrency":"IDR"})");
    json::object view = own ? own->state : json::object{{"baseCurrency", "IDR"}};
    for (const auto& list : kOwnedLists) {
        if (!partnerShares(partnerDoc->state, list.sharing)) continue;
        const json::value* theirs = partnerDoc->state.if_contains(list.key);
        if (!theirs || !theirs->is_array()) continue;
        json::value& mine = view[list.key];
        if (!mine.is_array()) mine = json::array();
        // Records the partner holds for someone else are not theirs to share.
        for (json::value& record : sharedRecords(partnerDoc->state, list, partner->id))
            mine.get_array().push_back(std::move(record));
    }
    return syncJsonText(view);
}

std::vector<const OwnedList*> partnerListsToWrite(const json::object& pushed, const json::object* baseState,
                                                  qint64 partnerId, const json::object& partnerState)
{
    std::vector<const OwnedList*> lists;
    if (!baseState) return lists;
    const json::object theirs = recordsOwnedBy(pushed, partnerId);
    const json::object before = recordsOwnedBy(*baseState, partnerId);
    for (const auto& list : kOwnedLists) {
        if (!partnerShares(partnerState, list.sharing)) continue;
        const json::value& edited = theirs.at(list.key);
        if (sameJson(edited, before.at(list.key))) continue;
        if (sameJson(edited, sharedRecords(partnerState, list, partnerId))) continue;
        lists.push_back(&list);
    }
    return lists;
}

json::object withPartnerEdits(json::object partnerState, const json::object& pushed, qint64 partnerId,
                              const std::vector<const OwnedList*>& lists)
{
    const json::object theirs = recordsOwnedBy(pushed, partnerId);
    for (const OwnedList* list : lists) {
        json::array records;
        if (const json::value* v = partnerState.if_contains(list->key); v && v->is_array())
            for (const json::value& record : v->get_array())
                if (ownerOf(record)) records.push_back(record);
        for (const json::value& record : theirs.at(list->key).get_array()) {
            json::object copy = record.get_object();
            copy.erase("ownerAccountId");
            records.push_back(std::move(copy));
        }
        partnerState[list->key] = std::move(records);
    }
    return partnerState;
}

}  // namespace devserver::syncing
