#pragma once

#include "model/calendar/Clock.h"
#include "model/document/CreditLine.h"
#include "model/document/KeptResults.h"
#include "model/rewards/Rewards.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model {
struct AppData;
struct DocumentChanges;
}  // namespace pennrook::model

namespace pennrook::model::rewards {

// Each card's points and cashback for today, kept per card while the card's record (its
// transactions by identity before anything else, a description aside) and the day are the ones
// they were worked out from. Kept in the account's `KeptResultsOwner`; GUI thread only.
class KeptRewardFigures {
public:
    RewardFigures of(const CreditLine& line, const calendar::Clock& clock);
    // The figures of each of `lines`, in their order; the cards not kept are worked out at once.
    QList<RewardFigures> of(const QList<CreditLine>& lines, const calendar::Clock& clock);

    // A document whose cards changed: the kept figures of the cards it changed or removed go.
    void follow(const AppData& before, const AppData& now, const DocumentChanges& changes);

    int builds() const { return m_figures.builds(); }

private:
    struct Sources {
        QString day;
        CreditLine line;
        bool operator==(const Sources&) const = default;
    };
    KeptPerItem<QString, Sources, RewardFigures> m_figures;
};

}  // namespace pennrook::model::rewards
