#include "features/statistics/StatisticsPageData.h"

#include "app/interface/DocumentView.h"
#include "platform/UserDefaults.h"

namespace pennrook::features::statistics {

model::StatsPeriodKind rememberedStatsKind()
{
    const std::optional<QString> stored = platform::UserDefaults::standard().stringValue(kStatsPeriodTypeKey);
    if (!stored) return model::StatsPeriodKind::month;
    return model::statsPeriodKindFromRawValue(*stored).value_or(model::StatsPeriodKind::month);
}

void rememberStatsKind(model::StatsPeriodKind kind)
{
    platform::UserDefaults::standard().setString(kStatsPeriodTypeKey, model::statsPeriodKindRawValue(kind));
}

model::StatsFigures statisticsFigures(app::DocumentView& store, model::StatsPeriodKind kind, qint64 offset)
{
    const model::StatsContext context = model::StatsContext::current(store.dayClock());
    const model::StatsPeriod period = model::StatsPeriod::make(kind, offset, context.today);
    const QList<model::SpendingDisplayEntry> entries = store.spendingSlice(period.monthKeys, std::nullopt, std::nullopt, true);
    const QList<model::SpendingDisplayEntry> previous =
        store.spendingSlice(period.previousMonthKeys, std::nullopt, std::nullopt, true);
    const auto& document = store.state();
    return model::StatsFigures::build(period, entries, previous,
                                      document ? document->creditLines : QList<model::CreditLine>(), context);
}

int statsMenuPeriodCount(model::StatsPeriodKind kind)
{
    switch (kind) {
    case model::StatsPeriodKind::month: return 12;
    case model::StatsPeriodKind::quarter: return 8;
    case model::StatsPeriodKind::year: return 5;
    }
    return 12;
}

}  // namespace pennrook::features::statistics
