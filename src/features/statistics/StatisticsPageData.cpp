/*
 * Collects what the statistics of one period are made of and turns it into figures, and keeps the
 * chosen kind of period in the user defaults. Both forms of statisticsFigures gather the same
 * sources from the store, the rates and the settings; one builds directly, the other goes through
 * a memo. Nothing is cached here: the memo and the spending slices belong to the store's kept
 * results.
 */
#include "features/statistics/StatisticsPageData.h"

#include "currency/FxContext.h"
#include "interface/DocumentView.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "model/spending/KeptSpending.h"
#include "platform/UserDefaults.h"
#include "locale/LanguageStore.h"
#include "model/categories/CategoryLabels.h"

namespace pennrook::features::statistics {

model::statistics::StatsPeriodKind rememberedStatsKind()
{
    const std::optional<QString> stored = platform::UserDefaults::standard().stringValue(kStatsPeriodTypeKey);
    if (!stored) return model::statistics::StatsPeriodKind::month;
    // A stored text that matches no kind falls back to month, just as a missing one does, so
    // callers get a usable kind in either case.
    return model::statistics::statsPeriodKindFromRawValue(*stored).value_or(model::statistics::StatsPeriodKind::month);
}

void rememberStatsKind(model::statistics::StatsPeriodKind kind)
{
    platform::UserDefaults::standard().setString(kStatsPeriodTypeKey, model::statistics::statsPeriodKindRawValue(kind));
}

namespace {

// What the figures of one period are made of, as the store and the person's settings give it now.
struct StatsSources {
    model::statistics::StatsContext context;
    model::statistics::StatsPeriod period;
    QList<model::spending::SpendingDisplayEntry> entries;
    QList<model::spending::SpendingDisplayEntry> previous;
    QList<model::CreditLine> lines;
};

StatsSources statsSources(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset)
{
    StatsSources s;
    s.context = model::statistics::StatsContext::current(store.dayClock(), locale::LanguageStore::shared().language(),
                                                         model::categories::CategoryOverridesStore::shared().overrides());
    // The period is made from the day already held in the context, not from a second look at the
    // clock, so the two agree even around midnight.
    s.period = model::statistics::StatsPeriod::make(kind, offset, s.context.today);
    model::spending::KeptSpending& spending = store.kept().of<model::spending::KeptSpending>();
    // One snapshot serves both slices, so the period and the one before it are compared at the
    // same rates.
    const auto rates = currency::FxContext::shared().snapshot();
    s.entries = spending.slice(store.state(), rates, {s.period.monthKeys, std::nullopt, std::nullopt, true});
    s.previous = spending.slice(store.state(), rates, {s.period.previousMonthKeys, std::nullopt, std::nullopt, true});
    // Without a document the credit lines stay an empty list.
    if (const auto& document = store.state()) s.lines = document->creditLines;
    return s;
}

}  // namespace

model::statistics::StatsFigures statisticsFigures(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset)
{
    const StatsSources s = statsSources(store, kind, offset);
    return model::statistics::StatsFigures::build(s.period, s.entries, s.previous, s.lines, s.context);
}

model::statistics::StatsFigures statisticsFigures(model::statistics::StatsFiguresMemo& memo, app::DocumentView& store,
                                                  model::statistics::StatsPeriodKind kind, qint64 offset)
{
    StatsSources s = statsSources(store, kind, offset);
    // The lists are moved, not copied, into the call, so s must not be read after this.
    return memo.figures(s.period, s.context, std::move(s.entries), std::move(s.previous), std::move(s.lines));
}

int statsMenuPeriodCount(model::statistics::StatsPeriodKind kind)
{
    // The count includes the current period: 8 quarters are the offsets 0 to -7. The return after
    // the switch serves a value outside the named kinds.
    switch (kind) {
    case model::statistics::StatsPeriodKind::month: return 12;
    case model::statistics::StatsPeriodKind::quarter: return 8;
    case model::statistics::StatsPeriodKind::year: return 5;
    }
    return 12;
}

}  // namespace pennrook::features::statistics
