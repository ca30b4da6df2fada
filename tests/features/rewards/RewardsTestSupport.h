#pragma once

// A household with two reward cards for the rewards sheets: "points" holds 12,345.678 points and
// converts into KrisFlyer at 2 points a mile and GarudaMiles at 3; "cashback" holds 1,500,000 of
// cashback with Asia Miles at 100 a mile. Today is 20 March 2025.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "model/document/KeptResultsOwner.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/rewards/RewardRedemptions.h"

namespace rewardstest {

using namespace pennrook;

inline const QDate kRewardsToday(2025, 3, 20);

inline model::CreditLine pointsCard(double points = 12'345.678)
{
    model::CreditLine card = testlite::card("points");
    card.productName = QStringLiteral("Sky Card");
    card.pointsProgram = model::PointsProgram{};
    card.pointsProgram->enabled = true;
    card.pointsProgram->pointsPerAmount = 1e12;  // purchases earn nothing: the balance is the adjustment
    card.pointsProgram->adjustment = points;
    card.milesPrograms = QList<model::CardMilesProgram>{{QStringLiteral("k"), QStringLiteral("krisflyer"), 2},
                                                        {QStringLiteral("g"), QStringLiteral("garudamiles"), 3}};
    return card;
}

inline model::CreditLine cashbackCard()
{
    model::CreditLine card = testlite::card("cashback");
    card.productName = QStringLiteral("Cash Card");
    card.cashbackProgram = model::CashbackProgram{};
    card.cashbackProgram->enabled = true;
    card.cashbackProgram->ratePercent = 0;
    card.cashbackProgram->adjustment = 1'500'000;
    card.milesPrograms = QList<model::CardMilesProgram>{{QStringLiteral("a"), QStringLiteral("asiamiles"), 100}};
    return card;
}

inline model::AppData rewardsHousehold()
{
    return testlite::withCategories({pointsCard(), cashbackCard()});
}

class RewardsSheetTest : public featuretest::SheetTest {
protected:
    void SetUp() override
    {
        featuretest::SheetTest::SetUp();
        store().setDayClockForTesting(model::calendar::Clock::atDay(kRewardsToday));
        model->setClockForTesting(model::calendar::Clock::atDay(kRewardsToday));
    }
    const model::CreditLine& line(const char* id)
    {
        for (const model::CreditLine& l : store().state()->creditLines)
            if (l.id == QLatin1String(id)) return l;
        static const model::CreditLine none;
        return none;
    }
    double points(const char* id) { return store().kept().of<model::rewards::KeptRewardFigures>().of(line(id), store().dayClock()).totalPoints; }
    double cashback(const char* id) { return store().kept().of<model::rewards::KeptRewardFigures>().of(line(id), store().dayClock()).totalCashback; }
    // A model bound to no store: it refuses every change, as a model does when editing is not
    // allowed or the commit fails.
    app::AppModel& refusing()
    {
        if (!m_refusing) m_refusing = std::make_unique<app::AppModel>(client, session, std::make_shared<featuretest::NoEffects>());
        return *m_refusing;
    }
    void TearDown() override
    {
        featuretest::SheetTest::TearDown();
        m_refusing.reset();
    }
    double balance(const char* programme)
    {
        return model::rewards::loyaltyBalance(store().state()->rewardRedemptions, QString::fromUtf8(programme));
    }

private:
    std::unique_ptr<app::AppModel> m_refusing;
};

}  // namespace rewardstest
