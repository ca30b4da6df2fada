/*
 * Keeps values derived from the document, works them out on first read, and drops or carries them
 * over when the document, the exchange rates or the day change. Spending is a chain: the merged
 * list, then the counted list, then month indexes, slices and heat maps, so dropping the merged
 * list means dropping what was built from it. A worker may make the merged list ahead of time;
 * spendingDisplay takes it over when it matches the document and rates, and makes it in place
 * otherwise. prepareSpendingDisplay has to run after documentChanged, since a list still held from
 * the former document makes it return early. The reward, unbilled and loan caches compare stored
 * inputs on read instead.
 */
#include "store/DerivedCaches.h"

#include "currency/FxContext.h"
#include "model/document/CreditLineOperations.h"
#include "platform/PoolWork.h"

#include <QtCore/QThreadPool>

#include <chrono>

namespace pennrook::store {

void DerivedCaches::documentChanged(const Changes& changes, const std::optional<model::AppData>& document)
{
    // The per-card walks in m_lineWalks stay when the figures go, so that the next build can reuse
    // them for the cards that did not change.
    if (changes.creditLines || changes.sharedLimitGroups || changes.installments) m_figures.reset();
    if (!document) {
        m_lineWalks.clear();
        m_unbilled.reset();
    }
    if (changes.creditLines) {
        m_rewardFigures.clear();
        // Marked stale rather than reset: isUnbilled compares the old cards with the new ones and
        // takes over what still holds.
        if (m_unbilled) m_unbilled->current = false;
    }
    if (!document) m_billsRecords.reset();
    else if (m_billsRecords && (changes.creditLines || changes.spendingEntries || changes.installments))
        m_billsRecords->followDocument(*document);
    // The spending list follows the records it is made of; what is derived from it follows the
    // list and the user's excluded categories.
    if (!document || changes.creditLines || changes.spendingEntries) dropSpendingList();
    // Testing m_spending covers two cases: the list was just dropped above, or there was none, as
    // when empty results were cached while no document was held. A change of the excluded
    // categories alone clears the derivatives and keeps the merged list.
    if (!document || !m_spending || changes.excludedCategories) clearSpendingDerivatives();
    // Row caches keep only mortgages that still exist.
    if (!document) {
        m_mortgageRows.clear();
        m_installmentRows.clear();
        return;
    }
    // Changes has no flag for mortgages, so this pruning runs on each call with a document. It
    // goes by id alone; a mortgage edited under the same id is caught by the comparison in
    // mortgageRows.
    QSet<QString> ids;
    for (const auto& m : document->mortgages) ids.insert(m.id);
    m_mortgageRows.removeIf([&](const auto& entry) { return !ids.contains(entry.key()); });
    if (changes.installments) {
        QSet<QString> planIds;
        for (const auto& plan : document->installments) planIds.insert(plan.id);
        m_installmentRows.removeIf([&](const auto& entry) { return !planIds.contains(entry.key()); });
    }
}

void DerivedCaches::exchangeRatesChanged()
{
    // Only the figures valued in the base currency at today's rates depend on them: the card
    // figures and every spending figure (re-valued at today's rate of the main currency).
    m_figures.reset();
    // The basis goes as well, because madeNow refuses a list valued with another snapshot.
    // m_lineWalks needs no reset here: creditLineFigures clears it when it sees a new snapshot.
    dropSpendingList();
    m_spendingBasis.reset();
    clearSpendingDerivatives();
}

void DerivedCaches::dropSpendingList()
{
    // The flag spares a task that has not begun. A worker already past its check finishes the
    // list, and the result goes unread. m_spendingBasis is left alone on purpose: it is what the
    // next list can follow. Callers must also see to clearSpendingDerivatives, since the counted
    // list and slices are not touched here.
    if (m_pendingSpending) m_pendingSpending->dropped->store(true);
    m_pendingSpending.reset();
    m_spending.reset();
    m_spendingRates.reset();
    m_spendingMonths.reset();
}

void DerivedCaches::clearSpendingDerivatives()
{
    m_countedSpending.reset();
    m_countedMonths.reset();
    m_spendingSlices.clear();
    m_heatmaps.clear();
}

QThreadPool& DerivedCaches::spendingWorkers()
{
    // What waits is only worth something while a window may read it.
    static platform::AppLifetimePool pool(2, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

namespace {

using MadeSpending = DerivedCaches::MadeSpending;

// A future that is there already.
DerivedCaches::SpendingFuture madeAlready(std::shared_ptr<const MadeSpending> made)
{
    // The shared state outlives the local promise, so the future stays ready after this returns.
    // It lets a list made on the GUI thread be stored in the same form as one made by a worker.
    std::promise<std::shared_ptr<const MadeSpending>> promise;
    promise.set_value(std::move(made));
    return promise.get_future().share();
}

// The list `basis` holds, when it is there now and was valued with `rates`.
std::shared_ptr<const MadeSpending> madeNow(const std::optional<DerivedCaches::SpendingBasis>& basis,
                                            const std::shared_ptr<const currency::FxRates>& rates)
{
    // Rates are compared by pointer, so an equal but separate snapshot counts as different.
    // valid() has to come before the wait, which is undefined on a future without a state.
    if (!basis || basis->rates != rates || !basis->made.valid()) return nullptr;
    // A wait of zero only polls, so neither a worker nor the GUI thread blocks here.
    if (basis->made.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    try {
        return basis->made.get();
    } catch (...) {
        return nullptr;  // it failed: the list is made whole
    }
}

// Lets go of `held` on the workers: the last hold of a list of tens of thousands of rows takes a
// while to let go of, which the GUI thread need not wait for.
void releaseOnWorkers(std::optional<DerivedCaches::SpendingBasis> held)
{
    if (!held) return;
    // The hold moves into the task, so the caller's thread gives up its reference without
    // destroying the rows. If somebody else still holds the list, the task merely lowers the
    // count.
    DerivedCaches::spendingWorkers().start([held = std::move(held)]() mutable { held.reset(); });
}

}  // namespace

DerivedCaches::PendingSpending DerivedCaches::startSpendingDisplay(const model::AppData& document,
                                                                   std::shared_ptr<const currency::FxRates> rates,
                                                                   QThreadPool& workers, std::optional<SpendingBasis> basis)
{
    // std::promise can only be moved; holding it through a shared_ptr keeps the lambda below
    // copyable.
    auto made = std::make_shared<std::promise<std::shared_ptr<const MadeSpending>>>();
    PendingSpending pending{document.spendingEntries, document.creditLines, std::move(rates), made->get_future().share(),
                            std::make_shared<std::atomic<bool>>(false)};
    // The task works on its own copies, so the caller may replace its document meanwhile. The
    // rates are taken from `pending` because the parameter has been moved from by now.
    workers.start([made, document, rates = pending.rates, dropped = pending.dropped, basis = std::move(basis)] {
        if (dropped->load()) {
            made->set_value(nullptr);  // never read
            return;
        }
        try {
            // A list still being made is not waited for: the workers are few, and a list made
            // whole takes no longer than the wait could.
            const std::shared_ptr<const MadeSpending> before = madeNow(basis, rates);
            auto list = std::make_shared<MadeSpending>();
            list->list = before ? before->list.following(document, *rates) : model::spending::SpendingList::make(document, *rates);
            // The month index is built here too, so the reader that takes the list over finds it
            // ready instead of building it on the GUI thread.
            list->months.emplace(list->list.rows());
            made->set_value(std::move(list));
        } catch (...) {
            // An exception must not escape into the pool's thread. Stored in the promise, it wakes
            // a waiting reader and is rethrown there by get().
            made->set_exception(std::current_exception());
        }
    });
    return pending;
}

void DerivedCaches::prepareSpendingDisplay(const std::optional<model::AppData>& document, std::optional<PendingSpending> pending)
{
    // A list that is still held was not affected by the change, so a new one handed in would go
    // unread and its work is called off.
    if (!document || m_spending) {
        if (pending) pending->dropped->store(true);
        if (!document) m_spendingBasis.reset();
        return;
    }
    const auto rates = currency::FxContext::shared().snapshot();
    // isSharedWith asks whether both lists use the same storage, which takes no walk over the
    // elements. An equal list in other storage counts as different and merely causes a new start.
    if (!pending && m_pendingSpending && m_pendingSpending->rates == rates &&
        m_pendingSpending->entries.isSharedWith(document->spendingEntries) &&
        m_pendingSpending->lines.isSharedWith(document->creditLines))
        return;  // already being made
    std::optional<SpendingBasis> basis = pending ? std::nullopt : spendingBasis();
    // The basis has to be fetched before this point, as spendingBasis reads the m_pendingSpending
    // that is replaced below. A `pending` handed in is adopted without a check here;
    // spendingDisplay compares its lists and rates when it takes it over.
    if (m_pendingSpending) m_pendingSpending->dropped->store(true);
    m_pendingSpending = pending ? std::move(pending) : startSpendingDisplay(*document, rates, spendingWorkers(), std::move(basis));
}

std::optional<DerivedCaches::SpendingBasis> DerivedCaches::spendingBasis() const
{
    if (m_pendingSpending) {
        const std::optional<SpendingBasis> pending = SpendingBasis{m_pendingSpending->made, m_pendingSpending->rates};
        // Work that is unfinished, failed or gave null is passed over in favour of the list read
        // last.
        if (madeNow(pending, m_pendingSpending->rates)) return pending;
    }
    return m_spendingBasis;
}

DerivedCaches::SpendingRows DerivedCaches::spendingDisplay(const std::optional<model::AppData>& document)
{
    if (!document) return {};
    if (!m_spending) {
        m_spendingRates = currency::FxContext::shared().snapshot();
        // Taken out of the member first, so whichever way this goes no pending work is left beside
        // a built list, and an exception from get() below does not leave it to be met again.
        std::optional<PendingSpending> pending = std::exchange(m_pendingSpending, std::nullopt);
        if (pending && pending->rates == m_spendingRates && pending->entries.isSharedWith(document->spendingEntries) &&
            pending->lines.isSharedWith(document->creditLines)) {
            // get() blocks until the worker is done. It gives null when the worker saw the dropped
            // flag, and throws future_error when the task was destroyed before it set a value;
            // both fall through to making the list here. Any other exception the worker stored
            // goes on to the caller.
            try {
                if (const std::shared_ptr<const MadeSpending> made = pending->made.get()) {
                    m_spending = made->list.rows();
                    m_spendingMonths = made->months;
                    releaseOnWorkers(std::exchange(m_spendingBasis, SpendingBasis{pending->made, m_spendingRates}));
                }
            } catch (const std::future_error&) {
                // Its work was dropped with the workers: made here instead.
            }
        } else if (pending) {
            pending->dropped->store(true);
        }
        // Reached with no pending work, with work for another document or snapshot, or with work
        // that gave nothing. m_spendingMonths stays empty on this path, and monthIndex fills it
        // when first asked.
        if (!m_spending) {
            std::shared_ptr<const MadeSpending> before = madeNow(m_spendingBasis, m_spendingRates);
            auto made = std::make_shared<MadeSpending>();
            made->list = before ? before->list.following(*document, *m_spendingRates)
                                : model::spending::SpendingList::make(*document, *m_spendingRates);
            // The rows are taken before `made` is moved into the basis on the next line.
            m_spending = made->list.rows();
            releaseOnWorkers(std::exchange(m_spendingBasis, SpendingBasis{madeAlready(std::move(made)), m_spendingRates}));
        }
    }
    return *m_spending;
}

std::optional<DerivedCaches::SpendingRows>
DerivedCaches::keptSpendingDisplay(const std::shared_ptr<const currency::FxRates>& rates) const
{
    // A pure lookup that neither builds nor waits: a null snapshot, or another one than the list
    // was valued with, gives nullopt.
    if (!m_spending || !rates || m_spendingRates != rates) return std::nullopt;
    return *m_spending;
}

DerivedCaches::SpendingRows DerivedCaches::countedSpending(const std::optional<model::AppData>& document)
{
    if (!document) return {};
    // Holds no check of its own inputs; it relies on clearSpendingDerivatives running whenever the
    // merged list or the excluded categories change.
    if (!m_countedSpending)
        m_countedSpending = model::spending::countedEntries(spendingDisplay(document), document->excludedCategories);
    return *m_countedSpending;
}

DerivedCaches::SpendingRows DerivedCaches::spendingSlice(const std::optional<model::AppData>& document,
                                                         const SpendingSlice& slice)
{
    // Fetching the source comes first because it builds the lists the index below refers to. The
    // copy shares its storage, so it costs little even on a cache hit.
    const SpendingRows source = slice.counted ? countedSpending(document) : spendingDisplay(document);
    // Keys are compared field by field and the months in order, so the same two months asked in
    // reverse order make a second entry.
    for (const auto& [key, rows] : std::as_const(m_spendingSlices))
        if (key == slice) return rows;
    auto keeps = [&slice](const model::spending::SpendingDisplayEntry& e) {
        return (!slice.category || e.category() == *slice.category) && (!slice.type || e.type == *slice.type);
    };
    SpendingRows kept;
    if (slice.months && document) {
        // Only the rows of the asked months are read, in list order.
        const QList<SpendingMonthIndex::Run> runs = monthIndex(slice.counted, source).runs(*slice.months);
        if (!slice.category && !slice.type) {
            // Every row of the runs, each run copied whole (a month or months in a row are one).
            if (runs.size() > 1) kept.reserve(SpendingMonthIndex::rowCount(runs));
            // Runs are half-open positions in `source`: a run of 3 to 7 covers rows 3, 4, 5 and 6.
            for (const auto& [first, end] : runs) {
                SpendingRows run(source.constBegin() + first, source.constBegin() + end);
                // A single run is moved in as it is, which is why space is reserved only for
                // several.
                if (runs.size() == 1) kept = std::move(run);
                else kept.append(std::move(run));
            }
        } else {
            for (const auto& [first, end] : runs)
                for (qsizetype i = first; i < end; ++i)
                    if (keeps(source[i])) kept.append(source[i]);
        }
    } else if (!slice.months) {
        for (const model::spending::SpendingDisplayEntry& e : source)
            if (keeps(e)) kept.append(e);
    }
    // Emptied before the append, so the size stays within the limit: with 32 slices kept, a 33rd
    // distinct one clears them and is left as the only entry.
    if (m_spendingSlices.size() >= kMaxSpendingSlices) m_spendingSlices.clear();
    m_spendingSlices.append({slice, kept});
    return kept;
}

QList<QString> DerivedCaches::spendingMonths(const std::optional<model::AppData>& document)
{
    if (!document) return {};
    // spendingDisplay runs before monthIndex is entered, so m_spendingMonths, if a worker made it,
    // is already in place.
    return monthIndex(false, spendingDisplay(document)).months();
}

const SpendingMonthIndex& DerivedCaches::monthIndex(bool counted, const SpendingRows& source)
{
    // With nothing left out of the totals the counted list is the whole list itself: its index is
    // the whole list's.
    if (counted && m_spending && source.isSharedWith(*m_spending)) return monthIndex(false, *m_spending);
    std::optional<SpendingMonthIndex>& index = counted ? m_countedMonths : m_spendingMonths;
    // One index is kept per flag, not per source: once it exists `source` is ignored, so callers
    // must pass the list that belongs to `counted`. The reference returned points into a member
    // and ends with the next drop or clear.
    if (!index) index.emplace(source);
    return *index;
}

model::spending::SpendingHeatmap DerivedCaches::spendingHeatmap(const std::optional<model::AppData>& document,
                                                      const HeatmapKey& key)
{
    // The key includes today, so a map from an earlier day is not handed out again.
    for (const auto& [stored, map] : std::as_const(m_heatmaps))
        if (stored == key) return map;
    // The map shows the twelve months that end at its last month: only their rows are read, in
    // list order, so every day adds up exactly as over the whole list.
    const SpendingRows counted = countedSpending(document);
    // A last month that cannot be read falls back to the month of today, and then to 0.
    const int last = model::spending::SpendingHeatmap::monthIndex(key.lastMonth)
                         .value_or(model::spending::SpendingHeatmap::monthIndex(key.today).value_or(0));
    QList<QString> window;
    // Both ends are included: for a last index of 100 this runs from 89 to 100, twelve keys.
    for (int m = last - 11; m <= last; ++m) window.append(model::spending::SpendingHeatmap::monthKey(m));
    QList<std::pair<QString, double>> amounts;
    // Without a document the map is built from no amounts. The test also keeps an index of an
    // empty list from being stored in m_countedMonths.
    if (document)
        for (const auto& [first, end] : monthIndex(true, counted).runs(window))
            for (qsizetype i = first; i < end; ++i)
                if (counted[i].type == key.type) amounts.append({counted[i].date(), counted[i].amount});
    model::spending::SpendingHeatmap map = model::spending::SpendingHeatmap::build(amounts, key.lastMonth, key.today);
    if (m_heatmaps.size() >= kMaxHeatmaps) m_heatmaps.clear();
    m_heatmaps.append({key, map});
    return map;
}

model::CreditLineFigures DerivedCaches::creditLineFigures(const std::optional<model::AppData>& document,
                                                          const model::calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString month = model::calendar::dayKey(today).left(7);
    // The empty result is not kept, so m_figures holds figures of a real document only.
    if (!document) return model::CreditLineFigures::build({}, {}, {}, today);
    if (m_figures && m_figuresMonth == month) return *m_figures;
    // The cards whose transactions did not change since the last build are not walked again.
    const auto rates = currency::FxContext::shared().snapshot();
    // The walks hold amounts valued with one snapshot; mixing them with another would add up cards
    // at different rates.
    if (m_walkRates != rates) {
        m_lineWalks.clear();
        m_walkRates = rates;
    }
    m_figures = model::CreditLineFigures::build(document->creditLines, document->sharedLimitGroups,
                                                document->installments, today, *rates, m_lineWalks);
    m_figuresMonth = month;
    return *m_figures;
}

model::rewards::RewardFigures DerivedCaches::rewardFigures(const model::CreditLine& line, const model::calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = model::calendar::dayKey(today);
    const auto it = m_rewardFigures.constFind(line.id);
    // The whole card is compared, not just its id, so a caller passing an edited copy, or a second
    // card with the same id, gets figures of its own. The insert below then replaces the entry.
    if (it != m_rewardFigures.cend() && it->day == day && it->line == line) return it->figures;
    auto figures = model::rewards::rewardFigures(line, today);
    m_rewardFigures.insert(line.id, RewardEntry{line, day, figures});
    return figures;
}

QList<model::rewards::RewardFigures> DerivedCaches::rewardFigures(const QList<model::CreditLine>& lines,
                                                                  const model::calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = model::calendar::dayKey(today);
    QList<model::rewards::RewardFigures> figures(lines.size());
    QList<qsizetype> missing;
    // The pointers refer to elements of `lines`, which stays unchanged for the whole call.
    QList<const model::CreditLine*> missingLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const model::CreditLine& line = lines[i];
        const auto it = m_rewardFigures.constFind(line.id);
        if (it != m_rewardFigures.cend() && it->day == day && it->line == line) {
            figures[i] = it->figures;
            continue;
        }
        missing.append(i);
        missingLines.append(&line);
    }
    const QList<model::rewards::RewardFigures> worked = model::rewards::rewardFiguresOfCards(missingLines, today);
    // worked[k] belongs to missing[k]. With three cards of which only the second is kept, missing
    // is {0, 2}, so worked[0] goes to figures[0] and worked[1] to figures[2].
    for (qsizetype k = 0; k < missing.size(); ++k) {
        figures[missing[k]] = worked[k];
        m_rewardFigures.insert(missingLines[k]->id, RewardEntry{*missingLines[k], day, worked[k]});
    }
    return figures;
}

bool DerivedCaches::isUnbilled(const std::optional<model::AppData>& document, const QString& lineId,
                               const QString& transactionId, const model::calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = model::calendar::dayKey(today);
    if (!m_unbilled || m_unbilled->day != day || !m_unbilled->current) {
        // The cards read for the document before, by id, to be taken over where nothing they were
        // found from changed (not across a change of day: the cut-offs move with it).
        QHash<QString, const UnbilledLine*> before;
        if (m_unbilled && m_unbilled->day == day)
            for (const UnbilledLine& line : std::as_const(m_unbilled->lines)) before.insert(line.id, &line);
        Unbilled rebuilt{day, true, {}, {}};
        if (document) {
            for (const auto& line : document->creditLines) {
                // Other kinds of line get no entry, so the lookup at the end answers false for
                // them.
                if (line.type != model::CreditLineType::creditCard) continue;
                const std::optional<QString> cutoff = model::statementCutoff(line, today);
                const UnbilledLine* was = before.value(line.id);
                const std::optional<QStringView> until = cutoff ? std::optional<QStringView>(*cutoff) : std::nullopt;
                const auto unbilled = [&until](const model::Transaction& t) {
                    // Amounts of zero or less and installment payments do not count as unbilled,
                    // whatever their date or billed flag.
                    if (t.amount <= 0 || t.category == QStringView(u"installment_payment")) return false;
                    // An explicit flag on the charge wins over the date; the cut-off decides only
                    // where there is none. Without a cut-off such a charge counts as billed.
                    if (t.billed) return !*t.billed;
                    return until && QStringView(t.date).left(10) > *until;  // the cut-off day itself is billed
                };
                const qsizetype count = line.transactions.size();
                // An equal cut-off lets the same test judge old and new records alike, and an
                // equal count lets position i mean the same place in both lists. If either
                // differs, the card is read afresh.
                if (was && was->cutoff == cutoff && was->transactions.size() == count) {
                    if (was->transactions.isSharedWith(line.transactions)) {
                        rebuilt.lines.append(*was);
                        continue;
                    }
                    // The same number of charges, most of them the very records read before (an
                    // edit of a few): only the ones in between the blocks both lists share that are
                    // other records are read.
                    const auto [head, tail] = line.transactions.sharedEnds(was->transactions);
                    // With 1000 charges, a head of 400 and a tail of 598, only positions 400 and
                    // 401 are compared. When the middle spans more than four blocks, the full read
                    // below is used instead.
                    if (count - head - tail <= 4 * model::TransactionList::blockSize) {
                        UnbilledLine found = *was;
                        // The new list has to replace the old one here, or the next comparison
                        // would start from outdated records.
                        found.transactions = line.transactions;
                        for (qsizetype i = head; i < count - tail; ++i) {
                            if (line.transactions.sameRecord(i, was->transactions, i)) continue;
                            if (const model::Transaction& gone = was->transactions.at(i); unbilled(gone)) {
                                // Charges can share an id, so the id goes only with its last
                                // unbilled charge: a count of 2 drops to 1 and the id stays. The
                                // old record is taken off before the new one is added, so an
                                // edited charge that is still unbilled ends with the same count.
                                const auto it = found.chargesOfId.find(gone.id);
                                if (it != found.chargesOfId.end() && --*it == 0) {
                                    found.chargesOfId.erase(it);
                                    found.transactionIds.remove(gone.id);
                                }
                            }
                            if (const model::Transaction& now = line.transactions.at(i); unbilled(now)) {
                                if (found.chargesOfId[now.id]++ == 0) found.transactionIds.insert(now.id);
                            }
                        }
                        rebuilt.lines.append(std::move(found));
                        continue;
                    }
                }
                UnbilledLine found{line.id, line.transactions, cutoff, {}, {}};
                for (const auto& t : line.transactions) {
                    if (!unbilled(t)) continue;
                    found.transactionIds.insert(t.id);
                    ++found.chargesOfId[t.id];
                }
                rebuilt.lines.append(std::move(found));
            }
        }
        for (const UnbilledLine& line : std::as_const(rebuilt.lines)) {
            QSet<QString>& ids = rebuilt.byLine[line.id];
            if (ids.isEmpty()) ids = line.transactionIds;
            else ids.unite(line.transactionIds);  // two cards with one id, as before: either one's
        }
        // `before` points into the lines of the old m_unbilled, so it may be replaced only now
        // that all cards are done.
        m_unbilled = std::move(rebuilt);
    }
    const auto it = m_unbilled->byLine.constFind(lineId);
    // An unknown line or transaction id answers false, the same as a billed charge.
    return it != m_unbilled->byLine.cend() && it->contains(transactionId);
}

QList<model::loans::MortgageMonthlyRow> DerivedCaches::mortgageRows(const model::Mortgage& mortgage,
                                                                           const model::calendar::Clock& clock)
{
    const auto it = m_mortgageRows.constFind(mortgage.id);
    // Comparing the whole mortgage catches an edit under the same id, which the pruning in
    // documentChanged does not see.
    if (it != m_mortgageRows.cend() && it->mortgage == mortgage) return it->rows;
    auto rows = model::loans::mortgageMonthlyRows(mortgage, clock);
    m_mortgageRows.insert(mortgage.id, MortgageEntry{mortgage, rows});
    return rows;
}

QList<model::loans::InstallmentMonthlyRow> DerivedCaches::installmentRows(const model::Installment& installment,
                                                                   const model::calendar::Clock& clock)
{
    const QString day = model::calendar::dayKey(clock.today());
    // The day is kept once for the whole map rather than per entry, so it has to be checked before
    // any lookup.
    if (day != m_installmentRowsDay) {
        m_installmentRows.clear();
        m_installmentRowsDay = day;
    }
    const auto it = m_installmentRows.constFind(installment.id);
    if (it != m_installmentRows.cend() && it->installment == installment) return it->rows;
    auto rows = model::loans::installmentMonthlyRows(installment, clock);
    m_installmentRows.insert(installment.id, InstallmentEntry{installment, rows});
    return rows;
}

QList<model::bills::BillsHistoryRecord> DerivedCaches::billsPaidRecords(const std::optional<model::AppData>& document,
                                                                bool includeLoans, const model::calendar::Clock& clock)
{
    if (!document) return {};
    // Both functions go through this object's own row caches, so a schedule already shown
    // elsewhere is not worked out again. They hold `this` and a reference to `clock`, so they must
    // not be used after this call ends.
    const model::loans::LoanRowSources rows{
        [this, &clock](const model::Mortgage& m) { return mortgageRows(m, clock); },
        [this, &clock](const model::Installment& i) { return installmentRows(i, clock); }};
    // Made on the first request; until then documentChanged has no records to carry over.
    if (!m_billsRecords) m_billsRecords.emplace();
    return m_billsRecords->records(*document, includeLoans, rows);
}

}  // namespace pennrook::store
