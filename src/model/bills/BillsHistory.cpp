#include "model/bills/BillsHistory.h"

#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"

#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "model/bills/BillBrand.h"
#include "model/categories/CategoryStyle.h"
#include "model/loans/MortgageRemoval.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace pennrook::model::bills {

BillBrandLookup BillBrandLookup::standard() { return {&BillBrand::match, &BillBrand::isMatchingOff}; }

BillBrandLookup BillBrandLookup::kept(BillBrandMemo& names)
{
    return {[&names](const QString& name) { return names.forName(name); }, &BillBrand::isMatchingOff};
}

const BillBrand* BillBrandLookup::brandOf(const Bill& bill) const
{
    if (isMatchingOff && isMatchingOff(bill.id)) return nullptr;
    return forName ? forName(bill.name) : nullptr;
}

namespace {

const QString kHistoryMortgageIcon = QStringLiteral("house.fill");
const QString kHistoryInstallmentIcon = QStringLiteral("clock.arrow.circlepath");

// A day key "yyyy-MM-dd" as the number yyyyMMdd, or -1 for any other text.
int billPeriodNumber(QStringView key)
{
    if (key.size() != 10 || key[4] != u'-' || key[7] != u'-') return -1;
    int n = 0;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The positions of the document's bills by id, for the tens of thousands of lookups of one call:
// open addressing over the ids' length, first and last characters (bill ids are random texts, and
// their ends differ), so a lookup reads a dozen characters instead of hashing the whole text. A repeated id
// keeps its last position.
class BillIdTable {
public:
    explicit BillIdTable(const QList<Bill>& bills) : m_bills(bills)
    {
        size_t capacity = 16;
        while (capacity < size_t(bills.size()) * 2) capacity *= 2;
        m_slots.assign(capacity, -1);
        m_mask = capacity - 1;
        for (qsizetype i = 0; i < bills.size(); ++i) {
            const QStringView id(bills[i].id);
            size_t slot = hashOf(id) & m_mask;
            while (m_slots[slot] >= 0 && QStringView(m_bills[m_slots[slot]].id) != id) slot = (slot + 1) & m_mask;
            m_slots[slot] = i;
        }
    }

    // The position of the bill with this id, or -1.
    qsizetype find(QStringView id) const
    {
        for (size_t slot = hashOf(id) & m_mask;; slot = (slot + 1) & m_mask) {
            const qsizetype at = m_slots[slot];
            if (at < 0) return -1;
            const QString& candidate = m_bills[at].id;
            // Ids are a few dozen characters: compared in place rather than through a call.
            if (candidate.size() == id.size() && std::equal(id.begin(), id.end(), candidate.constData())) return at;
        }
    }

private:
    static size_t hashOf(QStringView id)
    {
        const qsizetype n = id.size();
        quint64 h = quint64(n) * 0x9E3779B97F4A7C15ull;
        const auto mix = [&h](QChar c) { h = (h ^ c.unicode()) * 0x100000001B3ull; };
        for (qsizetype i = 0; i < std::min<qsizetype>(n, 4); ++i) mix(id[i]);
        for (qsizetype i = std::max<qsizetype>(4, n - 8); i < n; ++i) mix(id[i]);
        return size_t(h ^ (h >> 29));
    }

    const QList<Bill>& m_bills;
    std::vector<qsizetype> m_slots;  // bill positions, -1 where free
    size_t m_mask = 0;
};

// "bill-", "-" and the ten characters of a day key around the bill id.
constexpr qsizetype kBillRecordIdExtra = 16;

// The ids a bill's payment record can have, "bill-<bill id>-<period>", told apart from others on
// their length alone (a record's length is read without its text) and then on their shape.
class BillRecordShape {
public:
    explicit BillRecordShape(const QList<qsizetype>& lengths) : m_lengths(lengths)
    {
        for (const qsizetype n : lengths)
            if (n < kShortLengths) m_short[size_t(n)] = true;
    }

    bool fitsLength(qsizetype n) const
    {
        return n < kShortLengths ? m_short[size_t(n)] : std::binary_search(m_lengths.cbegin(), m_lengths.cend(), n);
    }

    bool fits(const QString& id) const
    {
        const qsizetype n = id.size();
        if (!fitsLength(n)) return false;
        const QChar* c = id.constData();
        return c[0] == u'b' && c[1] == u'i' && c[2] == u'l' && c[3] == u'l' && c[4] == u'-' && c[n - 11] == u'-';
    }

private:
    static constexpr qsizetype kShortLengths = 256;
    const QList<qsizetype>& m_lengths;
    std::array<bool, size_t(kShortLengths)> m_short{};
};

QList<qsizetype> billRecordIdLengths(const QList<Bill>& bills)
{
    QList<qsizetype> lengths;
    lengths.reserve(bills.size());
    // At least one character of bill id.
    for (const Bill& b : bills)
        if (!b.id.isEmpty()) lengths.append(kBillRecordIdExtra + b.id.size());
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

// How far ahead a walk over a list of records asks for them. Nearly every record is passed over on
// its id's length, a few cycles each: the card records (each apart on the heap) are asked for far
// ahead, and the id texts of those whose length fits well ahead of reading them.
constexpr qsizetype kRecordLinesAhead = 96;
constexpr qsizetype kRecordIdsAhead = 32;

// Hands `visit` each record of `records` (a card's transactions or the manual entries) in order,
// asking ahead for the ids whose length `fitsLength` takes.
template <class List, class FitsLength, class Visit>
void forEachRecordReadingId(const List& records, FitsLength fitsLength, Visit visit)
{
    if constexpr (std::is_same_v<List, TransactionList>) {
        records.template forEachReadingText<kRecordLinesAhead, kRecordIdsAhead>(
            &Transaction::id, visit, [&](const QString& id) { return fitsLength(id.size()); });
    } else {
        // The entries lie in one array, their ids' texts each apart on the heap.
        const auto* entries = records.constData();
        for (qsizetype k = 0, n = records.size(); k < n; ++k) {
            if (k + kRecordIdsAhead < n) {
                const QString& id = entries[k + kRecordIdsAhead].id;
                if (fitsLength(id.size())) {
                    __builtin_prefetch(id.constData());
                    __builtin_prefetch(id.constData() + id.size() - 1);
                }
            }
            visit(entries[k]);
        }
    }
}

template <class List>
QList<BillRecordCandidate> billRecordCandidatesIn(const List& records, const BillRecordShape& shape)
{
    QList<BillRecordCandidate> found;
    forEachRecordReadingId(records, [&](qsizetype n) { return shape.fitsLength(n); }, [&](const auto& record) {
        if (shape.fits(record.id)) found.append({record.id, record.amount});
    });
    return found;
}

// The amounts of the bills' payment records, "bill-<bill id>-<period>". A redraw after any change of
// the document asks for one per paid period, tens of thousands, among as many other records: so the
// records are sorted out once per call by bill and by the period as a number, never by building or
// hashing their id texts. An id whose length no bill's record can have is passed over on its
// length alone, without reading its text; the few records whose period is no day key go by their
// id.
class BillPaymentAmounts {
    struct DayAmount {
        int day;
        double amount;
    };

public:
    // Ready to be told the records of `data`'s lists; `settle` when all have been.
    explicit BillPaymentAmounts(const AppData& data) : m_billIndex(data.bills)
    {
        if (data.bills.isEmpty()) return;
        for (qsizetype i = 0; i < data.bills.size(); ++i) {
            const QString& id = data.bills[i].id;
            const qsizetype length = kBillRecordIdExtra + id.size();
            if (length < kBillRecordLengthLimit)
                m_recordLengths[size_t(length)] = true;
            else
                m_anyLongRecord = true;
        }
        m_byBill.resize(data.bills.size());
        for (qsizetype i = 0; i < data.bills.size(); ++i)
            if (const auto& periods = data.bills[i].paidPeriods)
                m_byBill[size_t(m_billIndex.find(data.bills[i].id))].reserve(size_t(periods->size()));
    }

    // Those found earlier, card charges first, so that a manual entry of the same id, met later, wins.
    BillPaymentAmounts(const AppData& data, const BillRecordCandidates& candidates) : BillPaymentAmounts(data)
    {
        if (data.bills.isEmpty()) return;
        for (const QList<BillRecordCandidate>& found : candidates.ofLines) noteAll(found);
        noteAll(candidates.ofEntries);
        settle();
    }

    // The payment records among `records` (any list of records with an id and an amount), read in
    // place: a later one of the same id wins.
    template <class List>
    void noteAll(const List& records)
    {
        if (m_byBill.empty()) return;
        forEachRecordReadingId(records, [this](qsizetype n) { return fitsLength(n); },
                               [this](const auto& record) { note(record); });
    }

    // Puts each bill's records in period order once all are in.
    void settle()
    {
        // Records are nearly always made in period order, or the other way (newest first); only a
        // list in neither is sorted. Reversed, a run of equal days is put back in the order met.
        const auto earlier = [](const DayAmount& a, const DayAmount& b) { return a.day < b.day; };
        const auto later = [](const DayAmount& a, const DayAmount& b) { return a.day > b.day; };
        for (auto& days : m_byBill) {
            if (std::is_sorted(days.begin(), days.end(), earlier)) continue;
            if (std::is_sorted(days.begin(), days.end(), later)) {
                std::reverse(days.begin(), days.end());
                for (auto run = days.begin(); run != days.end();) {
                    const auto end = std::find_if(run, days.end(), [&](const DayAmount& d) { return d.day != run->day; });
                    std::reverse(run, end);
                    run = end;
                }
            } else {
                std::stable_sort(days.begin(), days.end(), earlier);
            }
        }
    }

    // The payments of one bill, looked up once for all its periods.
    class OfBill {
    public:
        // The amount of the bill's record for `period`. Asked in period order, each answer is found
        // next to the one before.
        std::optional<double> amount(const QString& period)
        {
            if (!m_owner) return std::nullopt;
            const int day = billPeriodNumber(period);
            if (day < 0) {
                const auto odd = m_owner->m_odd.constFind(QStringLiteral("bill-") + *m_billId + QLatin1Char('-') + period);
                return odd != m_owner->m_odd.cend() ? std::optional(odd.value()) : std::nullopt;
            }
            const std::vector<DayAmount>& days = *m_days;
            // The last of equal days is the one met last. Periods are kept in time order, either way:
            // the answer is then next to the last one, after or before it.
            const auto isLastOf = [&days, day](size_t at) {
                return at < days.size() && days[at].day == day && (at + 1 == days.size() || days[at + 1].day != day);
            };
            size_t at = m_next;
            if (!isLastOf(at) && !(m_next >= 2 && isLastOf(at = m_next - 2))) {
                const auto after = std::upper_bound(days.begin(), days.end(), day,
                                                    [](int d, const DayAmount& x) { return d < x.day; });
                if (after == days.begin() || std::prev(after)->day != day) return std::nullopt;
                at = size_t(std::prev(after) - days.begin());
            }
            m_next = at + 1;
            return days[at].amount;
        }

    private:
        friend class BillPaymentAmounts;
        const BillPaymentAmounts* m_owner = nullptr;
        const QString* m_billId = nullptr;
        const std::vector<DayAmount>* m_days = nullptr;
        size_t m_next = 0;
    };

    OfBill of(const Bill& bill) const
    {
        OfBill found;
        const qsizetype position = m_billIndex.find(bill.id);
        if (position < 0) return found;
        found.m_owner = this;
        found.m_billId = &bill.id;
        found.m_days = &m_byBill[size_t(position)];
        return found;
    }

private:
    static constexpr qsizetype kBillRecordLengthLimit = 256;

    // Whether a bill's payment record can have an id of `n` characters.
    bool fitsLength(qsizetype n) const
    {
        if (n <= kBillRecordIdExtra) return false;  // at least one character of bill id
        return n < kBillRecordLengthLimit ? m_recordLengths[size_t(n)] : m_anyLongRecord;
    }

    // The record's amount is read only once its id is known to be a payment record's: it lies on
    // another line of a card charge than the id.
    template <class Record>
    void note(const Record& record)
    {
        const QString& id = record.id;
        const qsizetype n = id.size();
        if (!fitsLength(n)) return;
        const QChar* c = id.constData();
        if (c[0] != u'b' || c[1] != u'i' || c[2] != u'l' || c[3] != u'l' || c[4] != u'-' || c[n - 11] != u'-') return;
        const qsizetype bill = m_billIndex.find(QStringView(id).mid(5, n - kBillRecordIdExtra));
        if (bill < 0) return;
        const int day = billPeriodNumber(QStringView(id).right(10));
        if (day < 0)
            m_odd.insert(id, record.amount);
        else
            m_byBill[size_t(bill)].push_back({day, record.amount});
    }

    BillIdTable m_billIndex;
    std::array<bool, size_t(kBillRecordLengthLimit)> m_recordLengths{};
    bool m_anyLongRecord = false;
    std::vector<std::vector<DayAmount>> m_byBill;
    QHash<QString, double> m_odd;
};

}  // namespace

namespace {

// How far ahead of reading a period's text a walk over the periods or the records asks for it.
constexpr qsizetype kPeriodsAhead = 24;

// The ids of the mortgage payment records the document holds, when a mortgage has a paid month at
// all. A paid month counts as a payment with its record only: the months before a loan was first
// followed here (marked paid when its schedule was entered part-way through) were paid elsewhere,
// and spending holds nothing of them either.
QSet<QString> mortgagePaymentRecords(const AppData& data, const QList<QList<loans::MortgageMonthlyRow>>& mortgageRows)
{
    QSet<QString> ids;
    const bool anyPaid = std::any_of(mortgageRows.cbegin(), mortgageRows.cend(), [](const auto& rows) {
        return std::any_of(rows.cbegin(), rows.cend(), [](const loans::MortgageMonthlyRow& r) { return r.paid; });
    });
    if (!anyPaid) return ids;
    static const QString prefix = QStringLiteral("mortgage-");
    const auto note = [&](const QString& id) {
        if (!id.isEmpty() && id.front() == u'm' && id.startsWith(prefix)) ids.insert(id);
    };
    for (const SpendingEntry& e : data.spendingEntries) note(e.id);
    for (const CreditLine& line : data.creditLines)
        for (const Transaction& t : line.transactions) note(t.id);
    return ids;
}

// The records from inputs already looked up: each bill's brand and icon, each loan's rows.
QList<BillsHistoryRecord> billsRecordsOf(const AppData& data, const BillPaymentAmounts& recorded,
                                         const QList<const BillBrand*>& brands, const QList<QString>& icons,
                                         const QList<QList<loans::MortgageMonthlyRow>>* mortgageRows,
                                         const QList<QList<loans::InstallmentMonthlyRow>>* installmentRows)
{
    QList<BillsHistoryRecord> records;
    qsizetype count = 0;
    for (const Bill& bill : data.bills) count += bill.paidPeriods ? bill.paidPeriods->size() : 0;
    // Room for every loan row too (an upper bound): growing a list of tens of thousands of records
    // would move them all.
    if (mortgageRows && installmentRows) {
        for (const auto& rows : *mortgageRows) count += rows.size();
        for (const auto& rows : *installmentRows) count += rows.size();
    }
    records.reserve(count);
    for (qsizetype b = 0; b < data.bills.size(); ++b) {
        const Bill& bill = data.bills[b];
        if (!bill.paidPeriods) continue;
        BillPaymentAmounts::OfBill payments = recorded.of(bill);
        const QList<QString>& periods = *bill.paidPeriods;
        for (qsizetype k = 0, n = periods.size(); k < n; ++k) {
            // Each period's text lies apart on the heap: it is read, and its count raised, well
            // after it was asked for.
            if (k + kPeriodsAhead < n) __builtin_prefetch(periods[k + kPeriodsAhead].constData(), 1);
            const QString& period = periods[k];
            records.emplaceBack(bill.category, payments.amount(period).value_or(bill.amount), period, bill.name,
                                brands[b], icons[b]);
        }
    }
    if (!mortgageRows || !installmentRows) return records;
    const QSet<QString> mortgagePayments = mortgagePaymentRecords(data, *mortgageRows);
    for (qsizetype m = 0; m < data.mortgages.size(); ++m)
        for (const auto& row : (*mortgageRows)[m])
            if (row.paid && mortgagePayments.contains(loans::mortgagePaymentRecordId(data.mortgages[m].id, row.id)))
                records.append({QStringLiteral("Mortgage"), row.amount, row.date, data.mortgages[m].propertyName,
                                nullptr, kHistoryMortgageIcon});
    for (qsizetype i = 0; i < data.installments.size(); ++i)
        for (const auto& row : (*installmentRows)[i])
            if (row.paid && !row.impliedPaid)
                records.append({QStringLiteral("Installment"), row.amount, row.date, data.installments[i].name,
                                nullptr, kHistoryInstallmentIcon});
    return records;
}

void lookUpBillLooks(const AppData& data, const categories::CategoryLooks& categoryLooks, const BillBrandLookup& brands,
                     QList<const BillBrand*>& brandsOut, QList<QString>& iconsOut)
{
    brandsOut.reserve(data.bills.size());
    iconsOut.reserve(data.bills.size());
    QHash<QString, QString> iconOfCategory;  // many bills, few categories
    for (const Bill& bill : data.bills) {
        brandsOut.append(brands.brandOf(bill));
        auto icon = iconOfCategory.constFind(bill.category);
        if (icon == iconOfCategory.cend())
            icon = iconOfCategory.insert(bill.category, categories::categoryIcon(categories::CategoryKind::expense, bill.category, categoryLooks));
        iconsOut.append(icon.value());
    }
}

template <class Row>
bool sameLoanRows(const QList<QList<Row>>& a, const QList<QList<Row>>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a[i].isSharedWith(b[i]) && a[i] != b[i]) return false;
    return true;
}

template <class T>
bool sameRecordInput(const QList<T>& a, const QList<T>& b)
{
    return a.isSharedWith(b) || a == b;
}

}  // namespace

QList<BillsHistoryRecord> billsHistoryRecords(const AppData& data, bool includeLoans,
                                              const loans::LoanRowSources& rows, const categories::CategoryLooks& categoryLooks,
                                              const BillBrandLookup& brands)
{
    QList<const BillBrand*> looks;
    QList<QString> icons;
    lookUpBillLooks(data, categoryLooks, brands, looks, icons);
    // Nothing kept: the payment records are read where they are, without a list of them made first.
    BillPaymentAmounts recorded(data);
    for (const CreditLine& line : data.creditLines) recorded.noteAll(line.transactions);
    recorded.noteAll(data.spendingEntries);
    recorded.settle();
    if (!includeLoans) return billsRecordsOf(data, recorded, looks, icons, nullptr, nullptr);
    QList<QList<loans::MortgageMonthlyRow>> mortgageRows;
    for (const Mortgage& m : data.mortgages) mortgageRows.append(rows.mortgageRows(m));
    QList<QList<loans::InstallmentMonthlyRow>> installmentRows;
    for (const Installment& plan : data.installments) installmentRows.append(rows.installmentRows(plan));
    return billsRecordsOf(data, recorded, looks, icons, &mortgageRows, &installmentRows);
}

bool KeptBillsHistory::Inputs::operator==(const Inputs& o) const
{
    return includeLoans == o.includeLoans && brands == o.brands && icons == o.icons &&
           sameRecordInput(bills, o.bills) && sameRecordInput(creditLines, o.creditLines) &&
           sameRecordInput(spendingEntries, o.spendingEntries) && sameRecordInput(mortgages, o.mortgages) &&
           sameRecordInput(installments, o.installments) && sameLoanRows(mortgageRows, o.mortgageRows) &&
           sameLoanRows(installmentRows, o.installmentRows);
}

QList<BillsHistoryRecord> KeptBillsHistory::records(const AppData& data, bool includeLoans,
                                                    const loans::LoanRowSources& rows,
                                                    const categories::CategoryLooks& categoryLooks, const BillBrandLookup& brands)
{
    Inputs now;
    now.bills = data.bills;
    now.creditLines = data.creditLines;
    now.spendingEntries = data.spendingEntries;
    now.mortgages = data.mortgages;
    now.installments = data.installments;
    now.includeLoans = includeLoans;
    lookUpBillLooks(data, categoryLooks, brands, now.brands, now.icons);
    if (includeLoans) {
        for (const Mortgage& m : data.mortgages) now.mortgageRows.append(rows.mortgageRows(m));
        for (const Installment& plan : data.installments) now.installmentRows.append(rows.installmentRows(plan));
    }
    // Equal lists that are not shared (a document read again) are taken in place of the kept ones:
    // the next call compares them for nothing, and the old copies are let go.
    if (const QList<BillsHistoryRecord>* kept = m_records.findAndTake(std::move(now))) return *kept;
    // The payment records are looked for again only in the lists that changed: a payment marked
    // changes the bills and one list of records, not the tens of thousands of others.
    BillRecordCandidates candidates;
    candidates.idLengths = billRecordIdLengths(data.bills);
    const BillRecordShape shape(candidates.idLengths);
    candidates.ofLines.reserve(data.creditLines.size());
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const TransactionList& transactions = data.creditLines[i].transactions;
        candidates.ofLines.append(m_foundInLines.get(i, {{transactions}, candidates.idLengths}, [&](const auto&) {
            return billRecordCandidatesIn(transactions, shape);
        }));
    }
    // What was found in lines past the document's last one goes.
    m_foundInLines.settle();
    candidates.ofEntries = m_foundInEntries.get({{data.spendingEntries}, candidates.idLengths}, [&](const auto&) {
        return billRecordCandidatesIn(data.spendingEntries, shape);
    });
    QList<BillsHistoryRecord> records =
        billsRecordsOf(data, BillPaymentAmounts(data, candidates), now.brands, now.icons, includeLoans ? &now.mortgageRows : nullptr,
                       includeLoans ? &now.installmentRows : nullptr);
    return m_records.keep(std::move(now), std::move(records));
}

void KeptBillsHistory::followDocument(const AppData& now)
{
    m_records.clear();
    // A list `now` no longer holds in its place is let go, with what was found in it (an empty list
    // shares with any other empty list, and nothing was found in either).
    m_foundInLines.keepIf([&](qsizetype i, const SearchedList<TransactionList>& searched) {
        return i < now.creditLines.size() && searched.list.list.isSharedWith(now.creditLines[i].transactions);
    });
    m_foundInEntries.keepIf([&](const SearchedList<QList<SpendingEntry>>& searched) {
        return searched.list.list.isSharedWith(now.spendingEntries);
    });
}

void KeptBillsHistory::follow(const AppData&, const AppData& now, const DocumentChanges& changes)
{
    if (changes.creditLines || changes.spendingEntries || changes.installments) followDocument(now);
}

namespace {

// Period ids compared as plain text, code unit by code unit (the order of "yyyy-MM-dd" in time),
// inline: the history compares every record with the period on each redraw.
std::u16string_view billsPeriodText(QStringView text) { return {text.utf16(), size_t(text.size())}; }

}  // namespace

namespace {

// The month key before `key`, as locale::shiftMonthKey(key, -1) gives it: a plain "yyyy-MM" from
// February of the year 0 on is stepped here (the months of twenty years of history would each be
// parsed and printed again), anything else is shifted there.
QString monthBefore(const QString& key)
{
    const auto digit = [&](qsizetype i) { return key[i] >= u'0' && key[i] <= u'9' ? key[i].unicode() - u'0' : -1; };
    if (key.size() != 7 || key[4] != u'-') return locale::shiftMonthKey(key, -1);
    int year = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        if (digit(i) < 0) return locale::shiftMonthKey(key, -1);
        year = year * 10 + digit(i);
    }
    if (digit(5) < 0 || digit(6) < 0) return locale::shiftMonthKey(key, -1);
    int month = digit(5) * 10 + digit(6);
    if (month < 1 || month > 12 || (year == 0 && month == 1)) return locale::shiftMonthKey(key, -1);
    if (--month == 0) {
        month = 12;
        --year;
    }
    QString before(7, u'-');
    before[0] = QChar(u'0' + year / 1000);
    before[1] = QChar(u'0' + year / 100 % 10);
    before[2] = QChar(u'0' + year / 10 % 10);
    before[3] = QChar(u'0' + year % 10);
    before[5] = QChar(u'0' + month / 10);
    before[6] = QChar(u'0' + month % 10);
    return before;
}

}  // namespace

QList<QString> billsHistoryMonths(const QList<BillsHistoryRecord>& records, const calendar::Clock& clock)
{
    const QString current = calendar::dayKey(clock.today()).left(7);
    std::u16string_view earliest = billsPeriodText(current);
    for (qsizetype i = 0, n = records.size(); i < n; ++i) {
        if (i + kPeriodsAhead < n) __builtin_prefetch(records[i + kPeriodsAhead].periodId.constData());
        const BillsHistoryRecord& r = records[i];
        if (r.periodId.size() < 7) continue;
        const std::u16string_view month = billsPeriodText(r.periodId).substr(0, 7);
        if (month < earliest) earliest = month;
    }
    const QString stop = QString::fromUtf16(earliest.data(), qsizetype(earliest.size()));
    QList<QString> months;
    months.reserve(kMaxBillsHistoryMonths);
    for (QString key = current; key >= stop && months.size() < kMaxBillsHistoryMonths; key = monthBefore(key))
        months.append(key);
    return months;
}

BillsPeriodSummary billsPeriodSummary(const QList<BillsHistoryRecord>& records, const QString& period,
                                      locale::AppLanguage language)
{
    BillsPeriodSummary s;
    QList<QString> categories;  // in the order first met
    QHash<QString, double> byCategory;
    const std::u16string_view wanted = billsPeriodText(period);
    const size_t prefixLength = period.size() == 4 ? 4 : 7;
    // The latest earlier period and its total, in one pass: the total starts again whenever a later
    // one turns up, and adds up in record order as a second pass would.
    std::optional<std::u16string_view> previous;
    double previousTotal = 0;
    for (qsizetype i = 0, n = records.size(); i < n; ++i) {
        if (i + kPeriodsAhead < n) __builtin_prefetch(records[i + kPeriodsAhead].periodId.constData());
        const BillsHistoryRecord& r = records[i];
        const std::u16string_view id = billsPeriodText(r.periodId);
        if (id.starts_with(wanted)) {
            s.total += r.amount;
            ++s.count;
            auto it = byCategory.find(r.category);
            if (it == byCategory.end()) {
                categories.append(r.category);
                it = byCategory.insert(r.category, 0);
            }
            *it += r.amount;
        }
        const std::u16string_view prefix = id.substr(0, prefixLength);
        if (prefix < wanted) {
            if (!previous || prefix > *previous) {
                previous = prefix;
                previousTotal = r.amount;
            } else if (prefix == *previous) {
                previousTotal += r.amount;
            }
        }
    }
    for (const QString& key : categories)
        if (!s.top || byCategory.value(key) > s.top->amount) s.top = BillsPeriodSummary::Top{key, byCategory.value(key)};

    if (!previous) return s;
    if (previous->size() < prefixLength) {
        // A period text shorter than a month or year key is the prefix of others: its total is that
        // of every record starting with it.
        previousTotal = 0;
        for (const BillsHistoryRecord& r : records)
            if (billsPeriodText(r.periodId).starts_with(*previous)) previousTotal += r.amount;
    }
    if (previousTotal == 0) return s;

    QString label = QString::fromUtf16(previous->data(), qsizetype(previous->size()));
    if (prefixLength == 7) {
        const QString digits = label.right(2);
        if (digits.size() == 2 && digits[0].isDigit() && digits[1].isDigit()) {
            // A month of another year than the one shown says its year: "vs Feb" in January would
            // read as a February to come.
            bool yearRead = false;
            const int year = label.left(4).toInt(&yearRead);
            label = yearRead && label.left(4) != period.left(4) ? locale::formatMonthYear(digits.toInt(), year, language)
                                                                : locale::shortMonthSymbol(digits.toInt(), language);
        }
    }
    s.change = BillsPeriodSummary::Change{(s.total - previousTotal) / std::abs(previousTotal) * 100.0, label};
    return s;
}

}  // namespace pennrook::model::bills
