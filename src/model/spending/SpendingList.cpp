#include "model/spending/SpendingList.h"

#include "model/document/AppData.h"
#include "model/spending/SpendingListBuild.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pennrook::model::spending {

namespace {

// Whether the rows a card's transactions make on `was` are the ones they make on `now`: the same
// records, and the same of what rows read of the card.
bool makesTheSameRows(const CreditLine& was, const CreditLine& now)
{
    return was.transactions.isSharedWith(now.transactions) && was.id == now.id && was.ownerAccountId == now.ownerAccountId &&
           was.bankName == now.bankName && was.productName == now.productName && was.currency == now.currency;
}

// The list's order of two rows: > 0 when `a` goes before `b` (later day, then later creation
// stamp, none counting as ""), 0 when the two are equal in it. Days of the stored form are
// compared as numbers, which order as their texts do.
int laterFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.julianDay() != 0 && b.julianDay() != 0) {
        if (a.julianDay() != b.julianDay()) return a.julianDay() > b.julianDay() ? 1 : -1;
    } else if (const int c = a.date().compare(b.date()); c != 0) {
        return c;
    }
    const QStringView as = a.createdAt() ? QStringView(*a.createdAt()) : QStringView();
    const QStringView bs = b.createdAt() ? QStringView(*b.createdAt()) : QStringView();
    return as.compare(bs);
}

// Whether `a` and `b` take the same place in the list's order: the same day, creation stamp and
// record list.
bool samePlace(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.julianDay() != b.julianDay() || a.linePlace() != b.linePlace()) return false;
    if (a.julianDay() == 0 && a.date() != b.date()) return false;
    return a.createdAt() == b.createdAt();
}

// The rows made again put where the rows they replace stood, when each takes the same place in the
// order as the old row at its turn (an edit of a description or an amount leaves every place as it
// was): the list is then in order as it stands, with nothing compared or moved. `madeAgain` tells
// by a row's line place + 1 whether its rows are made again. None when the places differ.
std::optional<QList<SpendingDisplayEntry>> inTheirPlaces(const QList<SpendingDisplayEntry>& rows,
                                                         const QList<SpendingDisplayEntry>& fresh, const char* madeAgain)
{
    std::vector<qsizetype> places;
    places.reserve(size_t(fresh.size()));
    const SpendingDisplayEntry* const old = rows.constData();
    const SpendingDisplayEntry* const made = fresh.constData();
    for (qsizetype i = 0, n = rows.size(); i < n; ++i) {
        if (!madeAgain[old[i].linePlace() + 1]) continue;
        if (qsizetype(places.size()) == fresh.size() || !samePlace(old[i], made[places.size()])) return std::nullopt;
        places.push_back(i);
    }
    if (qsizetype(places.size()) != fresh.size()) return std::nullopt;
    QList<SpendingDisplayEntry> placed = rows;
    SpendingDisplayEntry* const out = placed.data();  // one copy of the rows, then written in place
    for (size_t k = 0; k < places.size(); ++k) out[places[k]] = made[k];
    return placed;
}

}  // namespace

SpendingList SpendingList::make(const AppData& data, const pennrook::currency::FxRates& rates)
{
    SpendingList list;
    list.m_rows = makeRows(data, rates, nullptr, nullptr, nullptr, &list.m_uncategorised);
    list.m_entries = data.spendingEntries;
    list.m_lines = data.creditLines;
    return list;
}

SpendingList SpendingList::following(const AppData& data, const pennrook::currency::FxRates& rates) const
{
    const qsizetype lineCount = data.creditLines.size();
    if (lineCount != m_lines.size() || m_followed >= kMostChangesFollowed) return make(data, rates);
    UncategorisedCharges uncategorised = UncategorisedCharges::of(data, &m_uncategorised);
    RowSources again;
    again.entries = !data.spendingEntries.isSharedWith(m_entries);
    again.lines.resize(size_t(lineCount));
    // By a row's line place + 1 (0 for the manual entries): whether its rows are made again.
    std::vector<char> madeAgain(size_t(lineCount) + 1);
    madeAgain[0] = again.entries;
    qsizetype linesAgain = 0;
    for (qsizetype i = 0; i < lineCount; ++i) {
        const bool changed = !makesTheSameRows(m_lines[i], data.creditLines[i]) || !uncategorised.sameOnLine(i, m_uncategorised);
        again.lines[size_t(i)] = changed;
        madeAgain[size_t(i) + 1] = changed;
        linesAgain += changed ? 1 : 0;
    }
    SpendingList list;
    list.m_entries = data.spendingEntries;
    list.m_lines = data.creditLines;
    list.m_uncategorised = std::move(uncategorised);
    list.m_followed = m_followed + 1;
    if (!again.entries && linesAgain == 0) {
        list.m_rows = m_rows;
        return list;
    }
    // With most of the cards to list again, listing the whole is as quick.
    if (linesAgain * 2 > lineCount) return make(data, rates);
    const QList<SpendingDisplayEntry> fresh = makeRows(data, rates, nullptr, &again, &list.m_uncategorised);
    if (std::optional<QList<SpendingDisplayEntry>> placed = inTheirPlaces(m_rows, fresh, madeAgain.data())) {
        list.m_rows = std::move(*placed);
        return list;
    }

    // The rows kept and the rows made again, each in the list's order, merged: of two rows equal in
    // the order, the one whose record is stored first (the manual entries, then the cards in their
    // order) goes first, as the whole list has it. A kept row on a later day than the next row made
    // again goes before it without a closer look.
    QList<SpendingDisplayEntry>& rows = list.m_rows;
    rows.reserve(m_rows.size() + fresh.size());
    const SpendingDisplayEntry* next = fresh.constData();
    const SpendingDisplayEntry* const freshEnd = next + fresh.size();
    qint64 nextDay = next != freshEnd ? next->julianDay() : 0;
    const char* const again0 = madeAgain.data() + 1;
    for (const SpendingDisplayEntry& kept : m_rows) {
        const qint32 line = kept.linePlace();
        if (again0[line]) continue;
        if (next != freshEnd && (nextDay == 0 || kept.julianDay() <= nextDay)) {
            while (next != freshEnd) {
                const int c = laterFirst(*next, kept);
                if (c < 0 || (c == 0 && next->linePlace() > line)) break;
                rows.append(*next++);
                nextDay = next != freshEnd ? next->julianDay() : 0;
            }
        }
        rows.append(kept);
    }
    for (; next != freshEnd; ++next) rows.append(*next);
    return list;
}

}  // namespace pennrook::model::spending
