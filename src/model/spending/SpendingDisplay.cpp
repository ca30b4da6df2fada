/*
 * Gives a row its texts and figures by pointing into a counted set of records, and orders, totals
 * and filters lists of such rows. Rows made from one set share it, and the last one to go deletes
 * it. Setting one of the rarer figures moves the row to a small set of its own, which in turn
 * holds the set its texts lie in. entryRow and chargeRow build a set for a single row, with a copy
 * of the record inside.
 */
#include "model/spending/SpendingDisplay.h"

#include "locale/BaseCurrency.h"

#include "model/calendar/DayNumbers.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/spending/SpendingRowMaker.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <memory>
#include <utility>

namespace pennrook::model::spending {

namespace {

// Default rows point here, so entry() and category() can be read without a null check. The object
// is static, so these rows need no hold on any records.
const SpendingEntry& noEntry()
{
    static const SpendingEntry empty;
    return empty;
}

}  // namespace

// A list holds tens of thousands of rows, written when it is made and read again when it goes: one
// cache line each.
static_assert(sizeof(SpendingDisplayEntry) <= 64);

SpendingDisplayEntry::SpendingDisplayEntry() : m_record(&noEntry()), m_category(&noEntry().category) {}

// The hold is adopted, not counted: whoever makes the row must already have counted it in
// `records`.
SpendingDisplayEntry::SpendingDisplayEntry(const Made& made)
    : m_julianDay(quint32(made.figures.julianDay)),
      amount(made.figures.amount),
      m_records(Hold::adopt(made.records)),
      m_record(made.figures.record),
      m_category(made.figures.category),
      m_subcategory(made.figures.subcategory)
{
    const SpendingRowMaker::Figures& f = made.figures;
    type = f.income ? SpendingType::income : SpendingType::expense;
    reimbursedPending = f.reimbursedPending;
    if (f.line >= 0) m_card = &made.cards[f.line];
    // Without rarer figures m_extras stays null, and the bits in m_has keep the getters from
    // reading it. Otherwise `f.extras` is an index into the maker's array, whose elements must
    // stay where they are from here on.
    if (!f.has) return;
    m_has = f.has;
    m_extras = made.extras + f.extras;
}

QString SpendingDisplayEntry::id() const
{
    if (!m_card) return entry().id;
    return QStringLiteral("card-") + m_card->line->id + u'-' + charge().id;
}

const QString& SpendingDisplayEntry::cardName() const
{
    static const QString none;
    return m_card ? m_card->name : none;
}

QString SpendingDisplayEntry::recordCurrency(const QString& main) const
{
    if (m_has & withNativeCurrency) return *m_extras->nativeCurrency;
    // A manual entry needs both a foreign currency and a foreign amount to count as kept in the
    // main currency; with one of them missing it falls back to the base currency.
    const bool ownMain = m_card ? m_card->line->currency.has_value() : entry().foreignCurrency && entry().foreignAmount;
    return ownMain ? main.toUpper() : locale::baseCurrencyCode();
}

// A charge of 100 with 30 paid back gives 70, and with 120 paid back 0. A negative reimbursement
// is ignored, which gives 100.
double SpendingDisplayEntry::recordAmount() const
{
    if (!m_card) return entry().amount;
    const Transaction& t = charge();
    if (t.reimbursedAmount && *t.reimbursedAmount >= 0) return std::max(0.0, t.amount - *t.reimbursedAmount);
    return t.amount;
}

const QString& SpendingDisplayEntry::lineId() const
{
    static const QString none;
    return m_card ? m_card->line->id : none;
}

SpendingDisplayEntry::Source SpendingDisplayEntry::source() const
{
    if (!m_card) return Source::manual();
    return Source::card(m_card->name, m_card->line->id, charge().id);
}

SpendingDisplayEntry::Extras& SpendingDisplayEntry::ownExtras()
{
    auto* own = new Records;
    // The records the row's record lies in: a row given its own figures before reads its texts
    // from its first records still, and its earlier figures are copied below.
    const auto* current = static_cast<const Records*>(m_records.records());
    // When the current records are already a row's own, their base is taken instead of them, so
    // repeated setters never build a chain of records.
    own->base = current && current->base.records() ? current->base : m_records;
    Extras& x = own->extras.emplace_back(m_extras ? *m_extras : Extras());
    // The copied extras still point at the old currency text, which may be deleted with the old
    // records just below, so the text is copied too.
    if (m_has & withNativeCurrency) x.nativeCurrency = &own->codes.emplace_back(*x.nativeCurrency);
    m_records = Hold::adopt(own);  // which may let go of the extras copied above
    m_extras = &x;
    return x;
}

void SpendingDisplayEntry::setOwnerAccountId(std::optional<qint64> value)
{
    setFigure(withOwnerAccountId, &Extras::ownerAccountId, value);
    // Set for an absent value as well: without it, clearing the owner of a card row would bring
    // its line's owner back.
    m_has |= ownOwner;
}

void SpendingDisplayEntry::setNativeCurrency(std::optional<QString> value)
{
    Extras& x = ownExtras();
    // Writing through the const pointer is allowed because ownExtras has just created these
    // records and no other row holds them yet.
    auto* own = const_cast<Records*>(static_cast<const Records*>(m_records.records()));  // the row's alone
    // Drops the copy of the old currency that ownExtras made. `x.nativeCurrency` dangles until one
    // of the branches below sets it.
    own->codes.clear();
    if (value) {
        x.nativeCurrency = &own->codes.emplace_back(std::move(*value));
        m_has |= withNativeCurrency;
    } else {
        x.nativeCurrency = nullptr;
        m_has &= ~quint32(withNativeCurrency);
    }
}

// The figures come first because copies of a row can share a record and still differ in figures
// set later. Rows of different documents are equal when their figures and texts are; the line's
// place is not compared.
bool SpendingDisplayEntry::operator==(const SpendingDisplayEntry& o) const
{
    if (type != o.type || amount != o.amount || adminFee() != o.adminFee() || reimbursedAmount() != o.reimbursedAmount() ||
        ownerAccountId() != o.ownerAccountId() || reimbursedPending != o.reimbursedPending ||
        recordedByAccountId() != o.recordedByAccountId() || nativeAmount() != o.nativeAmount() ||
        nativeCurrency() != o.nativeCurrency())
        return false;
    if (m_record == o.m_record && m_card == o.m_card) return true;  // the same record
    return isCard() == o.isCard() && id() == o.id() && category() == o.category() && subcategory() == o.subcategory() &&
           date() == o.date() && createdAt() == o.createdAt() && description() == o.description() &&
           captureSource() == o.captureSource() && source() == o.source();
}

// Holders has no virtual destructor, so the records must be deleted as the type they were created
// as.
void SpendingDisplayEntry::Hold::destroy(const Holders* records)
{
    delete static_cast<const Records*>(records);
}

// Each appended row takes over one hold, so the count in `records` has to include every row made
// this way.
void SpendingRowMaker::append(QList<SpendingDisplayEntry>& rows, const Holders* records, const Card* cards,
                              const Kept& kept, const Figures& f)
{
    rows.emplaceBack(SpendingDisplayEntry::Made{records, cards, f, kept.extras.data()});
}

// Uses up the count of 1 that new records start with, so it may be called once per set. `kept`
// must hold at least one figure.
SpendingDisplayEntry SpendingRowMaker::only(const Records* records, const Kept& kept)
{
    return SpendingDisplayEntry(SpendingDisplayEntry::Made{records, records->cards.data(), kept.figures.front(), kept.extras.data()});
}

SpendingDisplayEntry entryRow(const SpendingEntry& entry, const currency::FxRates& rates)
{
    auto records = std::make_unique<SpendingRowMaker::Records>();
    records->entries.append(entry);
    Valuer valuer(rates);
    CurrencyCodes codes(records->codes);
    SpendingRowMaker::Kept kept{{}, records->extras};
    // The row keeps pointers to what it is made from, so it is made from the stored copy and not
    // from the caller's `entry`.
    const SpendingEntry& e = records->entries.constFirst();
    SpendingRowMaker::manual(e, calendar::plainDayNumber(e.date), valuer, codes, kept);
    return SpendingRowMaker::only(records.release(), kept);
}

SpendingDisplayEntry chargeRow(const Transaction& transaction, const CreditLine& line, const currency::FxRates& rates)
{
    auto records = std::make_unique<SpendingRowMaker::Records>();
    CreditLine own = line;
    Transaction charge = transaction;
    // A row points at its category's text, so a charge without a category is given an empty one to
    // point at.
    if (!charge.category) charge.category = QString();
    // Leaves the line's other transactions out of the copy the row keeps alive.
    own.transactions = {std::move(charge)};
    records->lines.append(std::move(own));
    const CreditLine& l = records->lines.constFirst();
    const LineCurrency currency(l);
    // The place is 0 whatever the line's place in its document, so linePlace() says nothing about
    // the document for such a row.
    records->cards.push_back({&l, displayName(l), currency.code.value_or(QString()), 0});
    Valuer valuer(rates);
    SpendingRowMaker::Kept kept{{}, records->extras};
    const Transaction& t = l.transactions.constFirst();
    SpendingRowMaker::charge(t, 0, currency, &records->cards.front().code, calendar::plainDayNumber(t.date), valuer, kept);
    return SpendingRowMaker::only(records.release(), kept);
}

bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    // Two days of the stored form order as their numbers do, and are one text when those are equal.
    if (a.julianDay() != 0 && b.julianDay() != 0) {
        if (a.julianDay() != b.julianDay()) return a.julianDay() > b.julianDay();
    } else if (a.date() != b.date()) {
        return a.date() > b.date();
    }
    const QStringView ac = a.createdAt() ? QStringView(*a.createdAt()) : QStringView();
    const QStringView bc = b.createdAt() ? QStringView(*b.createdAt()) : QStringView();
    // Stamps compare as text, and a row without one goes after those of its day that have one.
    // Equal rows give false both ways, so a stable sort keeps their order.
    return ac > bc;
}

QList<CategoryTotal> categoryTotals(const QList<SpendingDisplayEntry>& rows, SpendingType type)
{
    QList<CategoryTotal> totals;
    // Holds places in `totals` rather than pointers, since appending may move its elements.
    QHash<QString, qsizetype> at;
    for (const SpendingDisplayEntry& row : rows) {
        if (row.type != type) continue;
        const auto it = at.constFind(row.category());
        if (it == at.cend()) {
            at.insert(row.category(), totals.size());
            totals.append({row.category(), row.amount});
        } else {
            totals[*it].value += row.amount;
        }
    }
    // Done after all rows are summed, because removing shifts the places in `at` and a negative
    // amount may still be offset. NaN sums go too, as the sort below could not order them.
    totals.removeIf([](const CategoryTotal& t) { return !(t.value > 0); });
    std::stable_sort(totals.begin(), totals.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.value > b.value; });
    return totals;
}

QList<SpendingDisplayEntry> countedEntries(const QList<SpendingDisplayEntry>& rows,
                                           const std::optional<ExcludedCategories>& excluded)
{
    if (!excluded || (excluded->expense.isEmpty() && excluded->income.isEmpty())) return rows;
    const QSet<QString> expense(excluded->expense.begin(), excluded->expense.end());
    const QSet<QString> income(excluded->income.begin(), excluded->income.end());
    QList<SpendingDisplayEntry> kept;
    kept.reserve(rows.size());
    for (const SpendingDisplayEntry& row : rows) {
        // The two types are excluded separately: a category excluded for expenses still counts
        // where it occurs as income.
        const QSet<QString>& skip = row.type == SpendingType::expense ? expense : income;
        if (!skip.contains(row.category())) kept.append(row);
    }
    return kept;
}

}  // namespace pennrook::model::spending
