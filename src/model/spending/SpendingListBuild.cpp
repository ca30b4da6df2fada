#include "model/spending/SpendingListBuild.h"

#include "model/calendar/DayNumbers.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/spending/SpendingRecordWalk.h"
#include "model/spending/SpendingRowMaker.h"
#include "model/spending/SpendingRowOrder.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pennrook::model::spending {

namespace {

using currency::FxRates;
using calendar::plainDayNumber;

// The records a list is made of: every one, or those `DisplayDays` may take.
class RecordFilter {
public:
    explicit RecordFilter(const DisplayDays* days) : m_days(days)
    {
        if (!days) return;
        m_first = plainDayNumber(days->first);
        m_last = plainDayNumber(days->last);
        if (m_first == 0 || m_last == 0) m_first = m_last = 0;  // then every day of the type
    }

    bool takes(SpendingType type, const QString& date) const
    {
        if (!m_days) return true;
        if (type != m_days->type) return false;
        if (m_first == 0) return true;
        const qint32 day = plainDayNumber(date);
        return day == 0 || (day >= m_first && day <= m_last);
    }

private:
    const DisplayDays* m_days = nullptr;
    qint32 m_first = 0;
    qint32 m_last = 0;
};

}  // namespace

QList<SpendingDisplayEntry> makeRows(const AppData& data, const FxRates& rates, const DisplayDays* days,
                                     const RowSources* sources, const UncategorisedCharges* uncategorised,
                                     UncategorisedCharges* worked)
{
    // Without the charges without a category told, this walk gathers what tells them: each such
    // transaction above 0 makes its row for now, and those that turn out to be movements give theirs
    // up once every line is read.
    std::optional<UncategorisedCharges::Gathering> gathering;
    std::optional<UncategorisedCharges> gathered;
    std::optional<UncategorisedCharges> told;
    if (!uncategorised) {
        if (sources) uncategorised = &told.emplace(UncategorisedCharges::of(data));
        else gathering.emplace(data);
    }
    struct Provisional {
        size_t slot;
        quint32 line;
        const Transaction* record;
    };
    std::vector<Provisional> provisional;
    const UncategorisedCharges noneTold;  // for the transactions with a category, which it is not asked of
    // The rows point into a shared copy of the document's lists (the same storage, which a later
    // change of the document leaves alone), so making a row copies no text. Each record is read
    // once, in stored order, for the small key that orders it and the figures of its row; the keys
    // are then sorted and each row made in its place in the list from its figures. The records lie
    // wherever they were allocated, so a second walk over them in the list's order would wait on
    // memory at most rows.
    using Maker = SpendingRowMaker;
    const RecordFilter filter(days);
    const bool withEntries = !sources || sources->entries;
    const std::vector<bool>* takesLine = sources && !sources->lines.empty() ? &sources->lines : nullptr;
    Maker::Records* const shared = new Maker::Records;
    const Maker::Hold keep = Maker::Hold::adopt(shared);
    if (withEntries) shared->entries = data.spendingEntries;
    shared->lines = data.creditLines;
    const Maker::Records& records = *shared;
    shared->cards.reserve(size_t(records.lines.size()));
    for (const CreditLine& line : records.lines) shared->cards.push_back({&line, {}, {}, qint32(shared->cards.size())});

    // Every record read has a slot in stored order (the entries, then each line's transactions):
    // its key is written there, whatever order the records are read in.
    const std::vector<RecordPlace> places = inMemoryOrder(records.lines, quint32(records.entries.size()), takesLine);
    const size_t count = size_t(records.entries.size()) + places.size();
    std::vector<RowKey> keys(count);
    Maker::Kept kept{{}, shared->extras};  // in the order the records were read
    kept.figures.reserve(count);
    Valuer valuer(rates);
    CurrencyCodes codes(shared->codes);
    bool allPlain = true;
    // Keys the record of `slot`, whose figures come next; returns the day number its row keeps.
    const auto add = [&](size_t slot, const QString& date, const std::optional<QString>& createdAt) {
        RowKey k;  // written whole: the slots lie anywhere when the records are read by address
        k.row = quint32(kept.figures.size());
        k.made = true;
        qint32 julianDay = 0;
        calendar::DayParts day;
        const bool plain = calendar::readPlainDayKey(date, day);
        if (plain) {
            k.day = calendar::packedDay(day);
            k.plainDay = true;
            julianDay = calendar::julianDayOf(day);
        } else {
            allPlain = false;
        }
        if (createdAt && !createdAt->isEmpty()) {
            const auto stamp = calendar::packedStamp(*createdAt, QStringView(date).utf16(), plain ? &day : nullptr);
            k.stamp = stamp ? RowKey::numberStamp | *stamp : RowKey::textStamp;
        }
        keys[slot] = k;
        return julianDay;
    };
    for (qsizetype j = 0; j < records.entries.size(); ++j) {
        if (j + 2 * kAhead < records.entries.size()) fetchAhead(records.entries[j + 2 * kAhead]);
        if (j + kAhead < records.entries.size()) {
            const SpendingEntry& ahead = records.entries[j + kAhead];
            fetchTextsAhead(ahead.date, ahead.createdAt);
        }
        const SpendingEntry& e = records.entries[j];
        if (!filter.takes(e.type, e.date)) continue;
        const qint32 day = add(size_t(j), e.date, e.createdAt);
        Maker::manual(e, day, valuer, codes, kept);
    }
    std::vector<std::optional<LineCurrency>> currencies(size_t(records.lines.size()));
    for (size_t p = 0; p < places.size(); ++p) {
        if (p + 2 * kAhead < places.size()) fetchAhead(*places[p + 2 * kAhead].record);
        if (p + kAhead < places.size()) {
            const Transaction& ahead = *places[p + kAhead].record;
            fetchTextsAhead(ahead.date, ahead.createdAt);
            if (ahead.category) __builtin_prefetch(ahead.category.operator->());  // a text of its own
        }
        const Transaction& t = *places[p].record;
        const quint32 i = places[p].line;
        if (gathering) {
            gathering->read(qsizetype(i), t);
            if (!t.category && t.amount > 0) {
                if (!filter.takes(SpendingType::expense, t.date)) continue;
                provisional.push_back({places[p].slot, i, &t});
            } else if (!Maker::qualifies(t, qsizetype(i), noneTold) || !filter.takes(SpendingType::expense, t.date)) {
                continue;
            }
        } else if (!Maker::qualifies(t, qsizetype(i), *uncategorised) || !filter.takes(SpendingType::expense, t.date)) {
            continue;
        }
        if (!currencies[i]) {
            currencies[i].emplace(records.lines[i]);
            shared->cards[i].name = displayName(records.lines[i]);
            shared->cards[i].code = currencies[i]->code.value_or(QString());
        }
        const qint32 day = add(places[p].slot, t.date, t.createdAt);
        Maker::charge(t, qint32(i), *currencies[i], &records.cards[i].code, day, valuer, kept);
    }
    if (gathering) {
        gathered.emplace(std::move(*gathering).finish(data));
        for (const Provisional& p : provisional)
            if (!gathered->counts(qsizetype(p.line), *p.record)) keys[p.slot].made = false;
        if (worked) *worked = *gathered;
    } else if (worked) {
        *worked = *uncategorised;
    }
    std::erase_if(keys, [](const RowKey& k) { return !k.made; });  // the records that make no row
    sortNewestFirst(keys, RowOrder(kept.figures), allPlain);

    // Each row holds the records: their count goes up once for all of them, and each row made takes
    // one of those holds (making them cannot fail once the list has its room).
    QList<SpendingDisplayEntry> rows;
    rows.reserve(qsizetype(keys.size()));
    shared->count.fetch_add(qsizetype(keys.size()), std::memory_order_relaxed);
    const std::vector<RowFigures>& figures = kept.figures;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size()) fetchAhead(figures[keys[i + kAhead].row]);
        Maker::append(rows, shared, records.cards.data(), kept, figures[keys[i].row]);
    }
    return rows;
}

QList<SpendingDisplayEntry> displayEntries(const AppData& data, const FxRates& rates)
{
    return makeRows(data, rates, nullptr, nullptr);
}

QList<SpendingDisplayEntry> displayEntries(const AppData& data, const FxRates& rates, const DisplayDays& days)
{
    return makeRows(data, rates, &days, nullptr);
}

}  // namespace pennrook::model::spending
