#include "model/spending/KeptSpending.h"

#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <future>

namespace pennrook::model::spending {

namespace {

// Lets go of `held` on `workers`. On the GUI thread that waits for its next turn, so that the commit
// installing a document is answered before a worker is woken for what the document replaced.
template <class T>
void letGoOnWorkers(QThreadPool& workers, T held)
{
    auto release = [held = std::move(held)]() mutable { held.reset(); };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        workers.start(std::move(release));
        return;
    }
    QMetaObject::invokeMethod(app, [pool = QPointer<QThreadPool>(&workers), release = std::move(release)]() mutable {
        if (pool) pool->start(std::move(release));
    }, Qt::QueuedConnection);
}

// Whether a kept merged list was made of `document`'s very card lines and entries, valued with
// `rates`.
auto keptListMadeOf(const AppData& document, const KeptSpending::Rates& rates)
{
    return [&document, &rates](const auto& sources) {
        return sources.rates == rates && sources.lines.list.isSharedWith(document.creditLines) &&
               sources.entries.list.isSharedWith(document.spendingEntries);
    };
}

}  // namespace

KeptSpending::~KeptSpending()
{
    if (m_ahead) m_ahead->drop();
}

void KeptSpending::prepare(const std::optional<AppData>& document, std::optional<SpendingListAhead> ahead,
                           const Rates& rates, QThreadPool& workers)
{
    m_workers = &workers;
    if (!document || !rates || m_display.findMatching(keptListMadeOf(*document, rates))) {
        releaseAhead(std::move(ahead));
        if (!document) releaseAhead(std::exchange(m_ahead, std::nullopt));
        if (!document) replaceBasis(std::nullopt);
        return;
    }
    if (!ahead && m_ahead && m_ahead->standsFor(*document, rates)) return;  // already being made
    std::optional<SpendingListBasis> from = ahead ? std::nullopt : basis();
    std::optional<SpendingListAhead> next = ahead ? std::move(ahead) : SpendingListAhead::start(*document, rates, workers, std::move(from));
    releaseAhead(std::exchange(m_ahead, std::move(next)));
}

std::optional<SpendingListBasis> KeptSpending::basis() const
{
    if (m_ahead) {
        SpendingListBasis pending = m_ahead->basis();
        if (pending.madeNow(m_ahead->rates)) return pending;
    }
    return m_basis;
}

void KeptSpending::replaceBasis(std::optional<SpendingListBasis> next)
{
    std::optional<SpendingListBasis> held = std::exchange(m_basis, std::move(next));
    if (held && m_workers) letGoOnWorkers(*m_workers, std::move(held));
}

void KeptSpending::releaseAhead(std::optional<SpendingListAhead> ahead)
{
    if (!ahead) return;
    ahead->drop();
    if (m_workers) letGoOnWorkers(*m_workers, std::move(ahead));
}

KeptSpending::Rows KeptSpending::display(const std::optional<AppData>& document, const Rates& rates)
{
    if (!document || !rates) return {};
    if (const Rows* kept = m_display.findMatching(keptListMadeOf(*document, rates))) return *kept;
    // Whatever was taken from the list before can never be found again.
    m_displayMonths.clear();
    dropDerived();
    if (std::optional<SpendingListAhead> ahead = std::exchange(m_ahead, std::nullopt)) {
        if (ahead->standsFor(*document, rates)) {
            try {
                ahead->launch();  // not waited for while it was never started
                if (const std::shared_ptr<const MadeSpendingList> made = ahead->made.get()) {
                    const Rows& kept = m_display.keep({rates, {document->creditLines}, {document->spendingEntries}}, made->list.rows());
                    if (made->months) m_displayMonths.keep({kept}, *made->months);
                    replaceBasis(ahead->basis());
                    return kept;
                }
            } catch (const std::future_error&) {
                // Its work was dropped with the workers: made here instead.
            }
        } else {
            ahead->drop();
        }
    }
    const std::shared_ptr<const MadeSpendingList> before = m_basis ? m_basis->madeNow(rates) : nullptr;
    auto made = std::make_shared<MadeSpendingList>();
    made->list = before ? before->list.following(*document, *rates) : SpendingList::make(*document, *rates);
    const Rows& kept = m_display.keep({rates, {document->creditLines}, {document->spendingEntries}}, made->list.rows());
    replaceBasis(SpendingListBasis::of(std::move(made), rates));
    return kept;
}

std::optional<KeptSpending::Rows> KeptSpending::keptDisplay(const AppData& document, const Rates& rates)
{
    if (!rates) return std::nullopt;
    if (const Rows* kept = m_display.findMatching(keptListMadeOf(document, rates))) return *kept;
    return std::nullopt;
}

KeptSpending::Rows KeptSpending::counted(const std::optional<AppData>& document, const Rates& rates)
{
    if (!document) return {};
    const Rows shown = display(document, rates);
    const auto& excluded = document->excludedCategories;
    const auto same = [&](const CountedSources& s) { return s.display.list.isSharedWith(shown) && s.excluded == excluded; };
    if (const Rows* kept = m_counted.findMatching(same)) return *kept;
    return m_counted.keep({{shown}, excluded}, countedEntries(shown, excluded));
}

KeptSpending::Rows KeptSpending::slice(const std::optional<AppData>& document, const Rates& rates,
                                       const SpendingSlice& slice)
{
    const Rows source = slice.counted ? counted(document, rates) : display(document, rates);
    const auto same = [&](const SliceSources& s) { return s.source.list.isSharedWith(source) && s.slice == slice; };
    if (const Rows* kept = m_slices.findMatching(same)) return *kept;
    auto keeps = [&slice](const SpendingDisplayEntry& e) {
        return (!slice.category || e.category() == *slice.category) && (!slice.type || e.type == *slice.type);
    };
    Rows kept;
    if (slice.months && document) {
        // Only the rows of the asked months are read, in list order.
        const QList<SpendingMonthIndex::Run> runs = monthIndex(document, rates, source, slice.counted).runs(*slice.months);
        if (!slice.category && !slice.type) {
            // Every row of the runs, each run copied whole (a month or months in a row are one).
            if (runs.size() > 1) kept.reserve(SpendingMonthIndex::rowCount(runs));
            for (const auto& [first, end] : runs) {
                Rows run(source.constBegin() + first, source.constBegin() + end);
                if (runs.size() == 1) kept = std::move(run);
                else kept.append(std::move(run));
            }
        } else {
            // Counted first, so that the list is written once at its size.
            const SpendingDisplayEntry* const rows = source.constData();
            qsizetype count = 0;
            for (const auto& [first, end] : runs)
                for (qsizetype i = first; i < end; ++i) count += keeps(rows[i]) ? 1 : 0;
            kept.reserve(count);
            for (const auto& [first, end] : runs)
                for (qsizetype i = first; i < end; ++i)
                    if (keeps(rows[i])) kept.append(rows[i]);
        }
    } else if (!slice.months) {
        for (const SpendingDisplayEntry& e : source)
            if (keeps(e)) kept.append(e);
    }
    return m_slices.keep({{source}, slice}, std::move(kept));
}

QList<QString> KeptSpending::months(const std::optional<AppData>& document, const Rates& rates)
{
    if (!document) return {};
    return monthIndex(document, rates, display(document, rates), false).months();
}

const SpendingMonthIndex& KeptSpending::monthIndex(const std::optional<AppData>& document, const Rates& rates,
                                                   const Rows& source, bool counted)
{
    // With nothing left out of the totals the counted part is the merged list itself: its index is
    // the merged list's.
    if (counted && source.isSharedWith(display(document, rates))) counted = false;
    return (counted ? m_countedMonths : m_displayMonths).get({source}, [](const SameList<Rows>& rows) {
        return SpendingMonthIndex(rows.list);
    });
}

SpendingHeatmap KeptSpending::heatmap(const std::optional<AppData>& document, const Rates& rates, const HeatmapKey& key)
{
    const Rows counted = this->counted(document, rates);
    const auto same = [&](const HeatmapSources& s) { return s.counted.list.isSharedWith(counted) && s.key == key; };
    if (const SpendingHeatmap* kept = m_heatmaps.findMatching(same)) return *kept;
    // The map shows the twelve months that end at its last month: only their rows are read, in
    // list order, so every day adds up exactly as over the whole list.
    const int last = SpendingHeatmap::monthIndex(key.lastMonth).value_or(SpendingHeatmap::monthIndex(key.today).value_or(0));
    QList<QString> window;
    for (int m = last - 11; m <= last; ++m) window.append(SpendingHeatmap::monthKey(m));
    QList<std::pair<QString, double>> amounts;
    if (document)
        for (const auto& [first, end] : monthIndex(document, rates, counted, true).runs(window))
            for (qsizetype i = first; i < end; ++i)
                if (counted[i].type == key.type) amounts.append({counted[i].date(), counted[i].amount});
    return m_heatmaps.keep({{counted}, key}, SpendingHeatmap::build(amounts, key.lastMonth, key.today));
}

void KeptSpending::follow(const AppData& before, const AppData& now, const DocumentChanges& changes)
{
    if (changes.creditLines || changes.spendingEntries) {
        m_display.clear();
        m_displayMonths.clear();
        dropDerived();
        return;
    }
    // The same records in lists read anew: the kept list stands for them, and is found at a
    // glance from now on.
    m_display.keepIf([&](DisplaySources& sources) {
        sources.lines.follow(before.creditLines, now.creditLines);
        sources.entries.follow(before.spendingEntries, now.spendingEntries);
        return true;
    });
    if (changes.excludedCategories) dropDerived();
}

void KeptSpending::dropDerived()
{
    m_counted.clear();
    m_countedMonths.clear();
    m_slices.clear();
    m_heatmaps.clear();
}

}  // namespace pennrook::model::spending
