#include "features/statistics/StatisticsPageData.h"

#include "interface/DocumentView.h"
#include "platform/UserDefaults.h"

namespace pennrook::features::statistics {

model::statistics::StatsPeriodKind rememberedStatsKind()
{
    const std::optional<QString> stored = platform::UserDefaults::standard().stringValue(kStatsPeriodTypeKey);
    if (!stored) return model::statistics::StatsPeriodKind::month;
    return model::statistics::statsPeriodKindFromRawValue(*stored).value_or(model::statistics::StatsPeriodKind::month);
}

void rememberStatsKind(model::statistics::StatsPeriodKind kind)
{
    platform::UserDefaults::standard().setString(kStatsPeriodTypeKey, model::statistics::statsPeriodKindRawValue(kind));
}

namespace {

// A switch back and forth, and a step or two further, stay among the kept periods.
constexpr qsizetype kStatsKeptPeriods = 4;

// The same list, not merely an equal one: a shared list compares by its storage in constant time.
template <typename T>
bool statsSameList(const QList<T>& a, const QList<T>& b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

bool statsSameContext(const model::statistics::StatsContext& a, const model::statistics::StatsContext& b)
{
    return a.today == b.today && a.weekRule == b.weekRule && a.language == b.language && a.renames == b.renames;
}

}  // namespace

model::statistics::StatsFigures StatsFiguresMemo::figures(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset)
{
    const model::statistics::StatsContext context = model::statistics::StatsContext::current(store.dayClock());
    const model::statistics::StatsPeriod period = model::statistics::StatsPeriod::make(kind, offset, context.today);
    QList<model::spending::SpendingDisplayEntry> entries = store.spendingSlice(period.monthKeys, std::nullopt, std::nullopt, true);
    QList<model::spending::SpendingDisplayEntry> previous =
        store.spendingSlice(period.previousMonthKeys, std::nullopt, std::nullopt, true);
    const auto& document = store.state();
    QList<model::CreditLine> lines = document ? document->creditLines : QList<model::CreditLine>();
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        const Kept& k = m_kept[i];
        if (k.period.kind == period.kind && k.period.monthKeys == period.monthKeys &&
            k.period.previousMonthKeys == period.previousMonthKeys && k.period.offset == period.offset &&
            statsSameContext(k.context, context) && statsSameList(k.entries, entries) &&
            statsSameList(k.previous, previous) && statsSameList(k.lines, lines)) {
            m_kept.move(i, m_kept.size() - 1);
            return m_kept.constLast().figures;
        }
    }
    model::statistics::StatsFigures figures = model::statistics::StatsFigures::build(period, entries, previous, lines, context);
    ++m_builds;
    // Periods of other cards can never be found again: they go, and hold no old lines.
    m_kept.removeIf([&](const Kept& k) { return !statsSameList(k.lines, lines); });
    if (m_kept.size() >= kStatsKeptPeriods) m_kept.removeFirst();
    m_kept.append({period, context, std::move(entries), std::move(previous), std::move(lines), figures});
    return figures;
}

StatsFiguresMemo& StatsFiguresMemo::shared()
{
    static StatsFiguresMemo memo;
    return memo;
}

model::statistics::StatsFigures statisticsFigures(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset)
{
    const model::statistics::StatsContext context = model::statistics::StatsContext::current(store.dayClock());
    const model::statistics::StatsPeriod period = model::statistics::StatsPeriod::make(kind, offset, context.today);
    const QList<model::spending::SpendingDisplayEntry> entries = store.spendingSlice(period.monthKeys, std::nullopt, std::nullopt, true);
    const QList<model::spending::SpendingDisplayEntry> previous =
        store.spendingSlice(period.previousMonthKeys, std::nullopt, std::nullopt, true);
    const auto& document = store.state();
    return model::statistics::StatsFigures::build(period, entries, previous,
                                      document ? document->creditLines : QList<model::CreditLine>(), context);
}

int statsMenuPeriodCount(model::statistics::StatsPeriodKind kind)
{
    switch (kind) {
    case model::statistics::StatsPeriodKind::month: return 12;
    case model::statistics::StatsPeriodKind::quarter: return 8;
    case model::statistics::StatsPeriodKind::year: return 5;
    }
    return 12;
}

}  // namespace pennrook::features::statistics
