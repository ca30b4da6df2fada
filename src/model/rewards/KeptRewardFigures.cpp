#include "model/rewards/KeptRewardFigures.h"

#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/ListChanges.h"

#include <QtCore/QHash>

namespace pennrook::model::rewards {

namespace {

// Whether figures worked out from `kept` hold for `now`: the same card, or one whose records differ
// only in their descriptions, which no reward reads (the edit made most).
bool sameRewardSources(const CreditLine& kept, const CreditLine& now)
{
    if (kept == now) return true;
    if (kept.transactions.size() != now.transactions.size()) return false;
    CreditLine rest = kept;
    rest.transactions = now.transactions;
    return rest == now && placesAlike(kept.transactions, now.transactions, [](const Transaction& a, const Transaction& b) {
        Transaction described = a;
        described.description = b.description;
        return described == b;
    });
}

// Whether kept figures were worked out for the card as it is, on the day.
auto keptRewardsMatch(const QString& day, const CreditLine& line)
{
    return [&day, &line](const auto& sources) { return sources.day == day && sameRewardSources(sources.line, line); };
}

}  // namespace

RewardFigures KeptRewardFigures::of(const CreditLine& line, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = calendar::dayKey(today);
    if (const RewardFigures* kept = m_figures.findMatching(line.id, keptRewardsMatch(day, line))) return *kept;
    return m_figures.keep(line.id, Sources{day, line}, rewardFigures(line, today));
}

QList<RewardFigures> KeptRewardFigures::of(const QList<CreditLine>& lines, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = calendar::dayKey(today);
    QList<RewardFigures> figures(lines.size());
    QList<qsizetype> missing;
    QList<const CreditLine*> missingLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CreditLine& line = lines[i];
        if (const RewardFigures* kept = m_figures.findMatching(line.id, keptRewardsMatch(day, line))) {
            figures[i] = *kept;
            continue;
        }
        missing.append(i);
        missingLines.append(&line);
    }
    // Worked out together: side by side when there are many purchases.
    const QList<RewardFigures> worked = rewardFiguresOfCards(missingLines, today);
    for (qsizetype k = 0; k < missing.size(); ++k) {
        figures[missing[k]] = worked[k];
        m_figures.keep(missingLines[k]->id, Sources{day, *missingLines[k]}, worked[k]);
    }
    return figures;
}

void KeptRewardFigures::follow(const AppData&, const AppData& now, const DocumentChanges& changes)
{
    if (!changes.creditLines) return;
    // The figures of the cards the change left as they were, or changed only in descriptions, stay
    // (an edit touches one card); the others go with the records they were worked out from.
    QHash<QString, const CreditLine*> lines;
    lines.reserve(now.creditLines.size());
    for (const CreditLine& line : now.creditLines) lines.insert(line.id, &line);
    m_figures.keepIf([&](const QString& id, Sources& kept) {
        const CreditLine* line = lines.value(id);
        if (!line || !sameRewardSources(kept.line, *line)) return false;
        kept.line = *line;  // the new document's record, compared at a glance from now on
        return true;
    });
}

}  // namespace pennrook::model::rewards
